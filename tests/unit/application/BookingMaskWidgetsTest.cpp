// The widgets document of the web booking-mask tab as the widget frame reads it: the mask on the
// left, posted, and the notepad folded in the side bar with its session values filled in.
#include <gtest/gtest.h>

#include "application/WebContentPlan.h"
#include "shell/WidgetFlags.h"
#include "shell/WidgetsDocument.h"

namespace {

TEST(BookingMaskWidgets, ReadAsTheMaskAndTheFoldedNotepad)
{
    SGadgetPlaceholders values;
    values.sessionId = L"s 1&2";
    values.agencyName = L"SONNE";
    values.subAgencyName = L"Büro Süd";
    values.version = L"5.5.9.1937";
    values.customerTabId = 7;
    SWidgetsReadContext context;
    int storedAsked = 0;
    context.storedFlags = [&storedAsked](const CString&, const CString&) {
        ++storedAsked;
        return -1;
    };
    context.replacePlaceholders = [&values](CString& url) { ReplaceGadgetUrlPlaceholders(url, values); };

    const SWidgetsDocument doc =
        CWidgetsDocument::Read(BookingMaskWidgetsXml(L"https://mask.example/m?a=1&%KL_SESSION%",
                                   NotepadWidgetUrl(L"https://i.example/info.php")),
            context);
    EXPECT_TRUE(doc.problems.empty()) << doc.problems.front().GetString();
    EXPECT_EQ(CString(L"maske"), doc.frameType);
    EXPECT_EQ(SWidgetsDocument::ResizeChilds | SWidgetsDocument::SideBar, doc.frameFlags);
    ASSERT_EQ(2U, doc.widgets.size());

    const SWidgetEntry& mask = doc.widgets[0];
    EXPECT_EQ(CString(L"KLWebMask"), mask.index);
    EXPECT_EQ(WidgetFlag::Left | WidgetFlag::WebMask | WidgetFlag::Post, mask.flags);
    EXPECT_EQ(CString(L"https://mask.example/m?a=1&SID=s%201%262"), mask.url);

    const SWidgetEntry& notepad = doc.widgets[1];
    EXPECT_EQ(CString(L"MZettel"), notepad.index);
    EXPECT_EQ(WidgetFlag::Right | WidgetFlag::InSideBar | WidgetFlag::Browser | WidgetFlag::Collapsed |
            WidgetFlag::ResultCheck,
        notepad.flags);
    EXPECT_EQ(1, storedAsked);  // the side-bar notepad starts folded whatever was stored
    EXPECT_EQ(CString(L"https://i.example/info.php?view=notepad&VERSION=5.5.9.1937&agent=SONNE|B%C3%BCro%20S%C3%BCd"
                      L"&SID=s%201%262&BarTyp=tr&CustomerTabId=7"),
        notepad.url);
}

}  // namespace
