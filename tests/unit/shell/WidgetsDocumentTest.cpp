// The widgets XML reader: every element of a widget and a sub-tab, the flag word built from
// them, the stored per-user state, placeholders, unknown names, and documents that break off.
#include "shell/WidgetsDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "shell/WidgetFlags.h"

namespace {

// Feeds CWidgetsDocument::Read with XML put together from small pieces and checks the widgets,
// flag words and problem messages it returns. Document and Widget wrap the elements, ContextFor
// supplies the two callbacks the reader needs, for stored flags and for placeholders, and ReadOne
// joins them for a single widget. SStoredState stands in for the per-user store and records each
// question in order, so a test can also see which widgets were not looked up.
CString Document(const CString& widgets, const CString& rootAttributes = L"frametype=\"maske\"")
{
    return L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<widgets " + rootAttributes + L">" + widgets + L"</widgets>";
}

CString Widget(const CString& elements)
{
    return L"<widget>" + elements + L"</widget>";
}

struct SStoredState
{
    std::map<CString, int> stored;  // "frame/index" -> word
    std::vector<CString> asked;
};

// Both callbacks are called during Read. The first holds a reference to the state, so the state
// must outlive the context and every read made with it.
SWidgetsReadContext ContextFor(SStoredState& state)
{
    SWidgetsReadContext context;
    context.storedFlags = [&state](const CString& frameType, const CString& index) {
        const CString key = frameType + L"/" + index;
        state.asked.push_back(key);
        const auto found = state.stored.find(key);
        // -1 means nothing is stored. Zero cannot serve for that, because a stored word of 0 is
        // valid and replaces the flags.
        return found == state.stored.end() ? -1 : found->second;
    };
    // The replacement contains %20, so decoding the finished URL once more would show up as a
    // blank.
    context.replacePlaceholders = [](CString& url) { url.Replace(L"%KL_SESSION%", L"SID=s%201"); };
    return context;
}

SWidgetsDocument ReadOne(const CString& elements, const CString& rootAttributes = L"frametype=\"maske\"")
{
    // The state starts empty, so the flags come from the elements alone.
    SStoredState state;
    return CWidgetsDocument::Read(Document(Widget(elements), rootAttributes), ContextFor(state));
}

TEST(WidgetsDocument, ReadsTheFrameAttributes)
{
    SStoredState state;
    const SWidgetsDocument doc = CWidgetsDocument::Read(
        Document(L"", L"frametype=\"customer\" resizeChilds=\"true\" sideBar=\"true\" colour=\"red\""),
        ContextFor(state));
    EXPECT_TRUE(doc.readable);
    EXPECT_EQ(CString(L"customer"), doc.frameType);
    EXPECT_EQ(SWidgetsDocument::ResizeChilds | SWidgetsDocument::SideBar, doc.frameFlags);
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(1U, doc.problems.size());
    EXPECT_NE(-1, doc.problems[0].Find(L"'colour'"));

    // Only lower-case true switches an attribute on; TRUE is read without effect.
    const SWidgetsDocument plain =
        CWidgetsDocument::Read(Document(L"", L"frametype=\"x\" resizeChilds=\"TRUE\""), ContextFor(state));
    EXPECT_EQ(0U, plain.frameFlags);
}

TEST(WidgetsDocument, BuildsTheFlagWordFromTheElements)
{
    struct Case
    {
        const wchar_t* what;
        const wchar_t* elements;
        const wchar_t* rootAttributes;
        DWORD flags;
    };
    // The words are written as numbers because the same bits are stored per user, and renumbering
    // a flag would change the meaning of stored words. For example 0x24005 is left 0x1, browser
    // 0x4, no navigation 0x20000 and Java check 0x4000, and 0x2112 is right 0x2, grid 0x10, hidden
    // 0x100 and not closable 0x2000. An unknown type name adds no bit, so only the position
    // remains.
    const Case cases[] = {
        {L"html left", L"<type>HTMLVIEW</type><position>left</position>", L"", 0x5},
        {L"no position goes right", L"<type>HTMLVIEW</type>", L"", 0x6},
        {L"no position goes to the side bar, folded", L"<type>HTMLVIEW</type>", L"sideBar=\"true\"",
            0x2 | 0x40000 | 0x4 | 0x200},
        {L"grid in the side bar is not folded", L"<type>GRIDVIEW</type>", L"sideBar=\"true\"", 0x40012},
        {L"dialog bar is hidden", L"<type>DIALOGBAR</type><position>left</position>", L"", 0x109},
        {L"terminal mask", L"<type>KLMASK</type><position>left</position>", L"", 0x21},
        {L"web mask posts", L"<type>KLWEBMASK</type><position>left</position><methode>post</methode>", L"", 0x100041},
        {L"fare wizard", L"<type>FAREWIZARD</type><position>left</position>", L"", 0x800005},
        {L"tab view", L"<type>TABVIEW</type><position>left</position>", L"", 0x200001},
        {L"type names are case-sensitive", L"<type>htmlview</type><position>left</position>", L"", 0x1},
        {L"navigation elements of a browser",
            L"<type>HTMLVIEW</type><position>left</position><navigate>false</navigate><javacheck>true</javacheck>", L"",
            0x24005},
        {L"navigation elements of a grid count for nothing",
            L"<type>GRIDVIEW</type><position>left</position><navigate>false</navigate><methode>post</methode>", L"",
            0x11},
        {L"show false and closable false", L"<type>GRIDVIEW</type><show>false</show><closable>false</closable>", L"",
            0x2112},
    };
    for (const Case& c : cases) {
        // The frame type comes first, so every case has a valid root and adds only the attributes
        // it needs.
        const SWidgetsDocument doc = ReadOne(c.elements, CString(L"frametype=\"maske\" ") + c.rootAttributes);
        ASSERT_EQ(1U, doc.widgets.size()) << c.what;
        EXPECT_EQ(c.flags, doc.widgets[0].flags) << c.what;
    }
}

TEST(WidgetsDocument, ReadsTextsHeightsAndUrls)
{
    // One widget shows all the text rules together: the label's entity is decoded, its CDATA
    // unwrapped and the blanks at its end cut. The icon path is urlicon followed by icon, and the
    // height skips leading blanks and stops at the first character that is no digit.
    const SWidgetsDocument doc =
        ReadOne(L"<index>News</index><label>A &amp; <![CDATA[B]]>  </label><urlicon>http://h/i/</urlicon>"
                L"<icon>n&#252;.png</icon><height>  220px</height><type>HTMLVIEW</type>"
                L"<url>http://h/p?a=1&b=2&%KL_SESSION%</url>");
    ASSERT_EQ(1U, doc.widgets.size());
    const SWidgetEntry& widget = doc.widgets[0];
    EXPECT_EQ(CString(L"News"), widget.index);
    EXPECT_EQ(CString(L"A & B"), widget.label);
    EXPECT_EQ(CString(L"http://h/i/nü.png"), widget.iconPath);
    EXPECT_EQ(220, widget.height);
    // URLs are not entity-decoded (the program's own document writes raw '&'); placeholders filled.
    EXPECT_EQ(CString(L"http://h/p?a=1&b=2&SID=s%201"), widget.url);

    struct HeightCase
    {
        const wchar_t* text;
        int height;
    };
    // An empty height gives the default of 150, while text without a number gives 0. Negative
    // values pass unchanged, and a number too large for an int ends at the cap of 100000.
    for (const HeightCase& c :
        {HeightCase{L"", 150}, HeightCase{L"abc", 0}, HeightCase{L"-5", -5}, HeightCase{L"99999999999", 100000}}) {
        // With at(), a reader that returned no widget raises an exception here instead of reading
        // past the end.
        const SWidgetsDocument read = ReadOne(CString(L"<height>") + c.text + L"</height>");
        EXPECT_EQ(c.height, read.widgets.at(0).height) << c.text;
    }

    // Placeholders of a widget that does not navigate at creation wait for its first navigation;
    // a non-browser widget has no URL.
    EXPECT_EQ(CString(L"http://h/?%KL_SESSION%"),
        ReadOne(L"<type>HTMLVIEW</type><navigate>false</navigate><url>http://h/?%KL_SESSION%</url>").widgets[0].url);
    EXPECT_EQ(CString(), ReadOne(L"<type>GRIDVIEW</type><url>http://h/</url>").widgets[0].url);
    // Values are cut to the reader's buffer.
    const CString longLabel(L'x', 3000);
    EXPECT_EQ(
        CWidgetsDocument::kValueLimit, ReadOne(L"<label>" + longLabel + L"</label>").widgets[0].label.GetLength());
}

TEST(WidgetsDocument, ControlNumbersCountSkippedWidgetsAndUnknownElementsAreLogged)
{
    SStoredState state;
    const SWidgetsDocument doc = CWidgetsDocument::Read(
        Document(Widget(L"<index>A</index>") + Widget(L"<index>B</index><activated>false</activated>") +
            L"<note>x</note>" + Widget(L"<index>C</index><sortable>false</sortable><colour>1</colour>")),
        ContextFor(state));
    ASSERT_EQ(2U, doc.widgets.size());
    // Numbers start at 1 and follow the document, not the result list: B is left out as not
    // activated but uses up 2, so C gets 3. Switching a widget off therefore does not renumber
    // those after it. The stray note element uses no number.
    EXPECT_EQ(1, doc.widgets[0].controlNumber);
    EXPECT_EQ(CString(L"C"), doc.widgets[1].index);
    EXPECT_EQ(3, doc.widgets[1].controlNumber);
    // One message for each unknown name. The sortable element raises none, so it is known, and the
    // message about colour also names the widget it was found in.
    ASSERT_EQ(2U, doc.problems.size());
    EXPECT_NE(-1, doc.problems[0].Find(L"<note>"));
    EXPECT_NE(-1, doc.problems[1].Find(L"<colour>"));
    EXPECT_NE(-1, doc.problems[1].Find(L"'C'"));
}

TEST(WidgetsDocument, StoredStateReplacesTheWordExceptForTheSideBarPage)
{
    SStoredState state;
    // A stored 0 wipes what type and position gave: the grid in the side bar would otherwise start
    // as 0x40012.
    state.stored[L"maske/G"] = 0;
    // 0x305 is the word of a left browser widget, 0x5, with the hidden bit 0x100 and the folded
    // bit 0x200.
    state.stored[L"maske/H"] = 0x305;
    // Stored on purpose although it must not be used: if it were read, the page would lose its
    // side-bar and folded bits.
    state.stored[L"maske/MZettel"] = 0x2;
    const SWidgetsDocument doc =
        CWidgetsDocument::Read(Document(Widget(L"<index>G</index><type>GRIDVIEW</type><closable>false</closable>") +
                                       Widget(L"<index>H</index><type>HTMLVIEW</type><position>left</position>") +
                                       Widget(L"<index>MZettel</index><type>HTMLVIEW</type>") +
                                       Widget(L"<index>N</index><type>HTMLVIEW</type><position>left</position>"),
                                   L"frametype=\"maske\" sideBar=\"true\""),
            ContextFor(state));
    ASSERT_EQ(4U, doc.widgets.size());
    EXPECT_EQ(0x2000U, doc.widgets[0].flags);  // stored 0, then "closable" false
    EXPECT_EQ(0x305U, doc.widgets[1].flags);
    EXPECT_EQ(0x40206U, doc.widgets[2].flags);  // side-bar page: folded, stored word not read
    EXPECT_EQ(0x5U, doc.widgets[3].flags);
    // N is asked for although nothing is stored, and then keeps its own flags. MZettel is missing,
    // which shows its stored word was not even looked up.
    EXPECT_EQ((std::vector<CString>{L"maske/G", L"maske/H", L"maske/N"}), state.asked);
}

TEST(WidgetsDocument, ReadsSubTabsOfBrowserAndVacancyTypesOnly)
{
    const SWidgetsDocument doc =
        ReadOne(L"<index>TabbedView</index><type>TABVIEW</type><url>http://ignored/</url><tabs>"
                L"<tab><label>Notiz</label><index>MZettel</index><type>HTMLVIEW</type><url>http://h/?%KL_SESSION%</url>"
                L"<methode>post</methode><highlightinactiv>true</highlightinactiv></tab>"
                L"<tab><label>Vakanz</label><index>Vak</index><type>TABVAKANZ</type><url>http://x/</url>"
                L"<highlightinactiv>true</highlightinactiv></tab>"
                L"<tab><label>Grid</label><index>G</index><type>GRIDVIEW</type></tab>"
                L"<tab><label>Wiz</label><index>W</index><type>FAREWIZARD</type><navigate>false</navigate>"
                L"<url>http://w/?%KL_SESSION%</url></tab>"
                L"</tabs>");
    ASSERT_EQ(1U, doc.widgets.size());
    const SWidgetEntry& widget = doc.widgets[0];
    // A tab view is no browser itself, so the URL beside its tabs is dropped.
    EXPECT_EQ(CString(), widget.url);
    // The grid tab is left out altogether, with no empty entry in its place, so the fare wizard
    // that follows it is at index 2.
    ASSERT_EQ(3U, widget.tabs.size());
    EXPECT_EQ(CString(L"MZettel"), widget.tabs[0].index);
    // 0x1000000 for the highlight, 0x100000 for post and 0x4 for the browser.
    EXPECT_EQ(0x1100004U, widget.tabs[0].flags);
    EXPECT_EQ(CString(L"http://h/?SID=s%201"), widget.tabs[0].url);
    EXPECT_EQ(-1, widget.tabs[0].callbackId);
    EXPECT_EQ(0x400000U, widget.tabs[1].flags);  // navigation elements of a vacancy list are not read
    EXPECT_EQ(CString(), widget.tabs[1].url);
    // 0x20000 for no navigation plus 0x4. As with widgets, a tab that does not navigate at
    // creation keeps its placeholder, as the next check shows.
    EXPECT_EQ(0x20004U, widget.tabs[2].flags);  // only the browser bit of the fare wizard is taken
    EXPECT_EQ(CString(L"http://w/?%KL_SESSION%"), widget.tabs[2].url);
    ASSERT_EQ(1U, doc.problems.size());
    EXPECT_NE(-1, doc.problems[0].Find(L"'G'"));
}

TEST(WidgetsDocument, ABrokenDocumentKeepsTheWholeWidgetsBeforeTheBreak)
{
    struct Case
    {
        const wchar_t* what;
        CString text;
        bool readable;
        std::vector<CString> indexes;
    };
    const CString a = Widget(L"<index>A</index>");
    const CString head = L"<?xml version=\"1.0\"?><widgets frametype=\"maske\">";
    // A document is readable once it has a declaration and the widgets root; all later damage only
    // ends the list. A widget counts when its own end tag was reached properly, so B is lost in
    // both cut cases, while a missing root end costs nothing. The unterminated quote swallows the
    // rest of the text, which leaves a readable document without widgets. In the last case the
    // commented-out widget is not counted, and the end tag inside CDATA does not close the label.
    const Case cases[] = {
        {L"no declaration", L"<widgets><widget><index>A</index></widget></widgets>", false, {}},
        {L"other root", L"<?xml version=\"1.0\"?><gadgets/>", false, {}},
        {L"empty", L"", false, {}},
        {L"cut in the second widget", head + a + L"<widget><index>B</ind", true, {L"A"}},
        {L"unclosed element in the second widget", head + a + L"<widget><index>B</widget></widgets>", true, {L"A"}},
        {L"missing root end", head + a + a, true, {L"A", L"A"}},
        {L"unterminated comment", head + a + L"<!-- x", true, {L"A"}},
        {L"unterminated quote", L"<?xml?><widgets frametype=\"maske><widget/></widgets>", true, {}},
        {L"comments and CDATA are stepped over",
            head +
                L"<!-- <widget> --><widget><label><![CDATA[</label>]]></label><index>Z</index></widget>"
                L"</widgets>",
            true, {L"Z"}},
    };
    for (const Case& c : cases) {
        SStoredState state;
        const SWidgetsDocument doc = CWidgetsDocument::Read(c.text, ContextFor(state));
        EXPECT_EQ(c.readable, doc.readable) << c.what;
        std::vector<CString> indexes;
        for (const SWidgetEntry& widget : doc.widgets)
            indexes.push_back(widget.index);
        EXPECT_EQ(c.indexes, indexes) << c.what;
        // Fails only for an unreadable document without a message: each refusal must give a
        // reason, while a readable one may or may not have problems.
        EXPECT_FALSE(doc.problems.empty() && !c.readable) << c.what;
    }
    // The break is named in the log with what was read.
    SStoredState state;
    const SWidgetsDocument cut = CWidgetsDocument::Read(head + a + L"<widget><index>B</ind", ContextFor(state));
    // Has to stop the test when the list is empty, since back() of an empty vector is undefined.
    ASSERT_FALSE(cut.problems.empty());
    // The message about the break comes last and counts finished widgets only, so it says 1
    // although a second had begun.
    EXPECT_NE(-1, cut.problems.back().Find(L"1 Widgets gelesen"));
}

TEST(WidgetsDocument, WireTextIsUtf8AndSectionsNameUserFrameAndWidget)
{
    // The three leading bytes are the UTF-8 byte order mark, which must not reach the parser as a
    // character before the first tag.
    EXPECT_EQ(
        CString(L"<label>Zürich</label>"), CWidgetsDocument::FromUtf8("\xEF\xBB\xBF<label>Z\xC3\xBCrich</label>"));
    // FC alone is not valid UTF-8 and becomes one replacement character, with the text after it
    // kept. The literal is split because b is a hex digit and would otherwise be taken into the
    // escape.
    EXPECT_EQ(CString(L"a\uFFFDb"),
        CWidgetsDocument::FromUtf8("a\xFC"
                                   "b"));
    // The frame type gets the prefix GGC_ here. User, frame and widget each form a level of their
    // own, so equal widget names in different frames keep separate state.
    EXPECT_EQ(CString(L"USERS\\pia\\GGC_maske\\MZettel"), CWidgetsDocument::StateSection(L"pia", L"maske", L"MZettel"));
}

}  // namespace
