// The customer sheet's RTF: values escaped for RTF, placeholders filled, the text streamed as
// the rich text view reads it, and shown as HTML.
#include <gtest/gtest.h>

#include <string>

#include "export/RtfHtml.h"
#include "export/RtfTemplate.h"

namespace {

TEST(RtfTemplate, EscapesValuesAsRtfReadsThem)
{
    struct Case
    {
        const wchar_t* value;
        const char* rtf;
    };
    const Case cases[] = {
        {L"Müller", "M\\u252?ller"},
        {L"Weg {3}\\b", "Weg \\{3\\}\\\\b"},
        {L"5 €", "5 \\u8364?"},
        {L"\uFFFD", "\\u-3?"},                   // above 32767: signed
        {L"\U0001F600", "\\u-10179?\\u-8704?"},  // two UTF-16 units
        {L"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRtfTemplate::Escape(c.value), c.rtf) << c.rtf;
    }
    // The length is passed explicitly because a plain literal would end at the embedded zero.
    EXPECT_EQ(CRtfTemplate::Escape(CString(std::wstring(L"a\0b", 3))), "ab");  // a zero would end the stream
}

// A placeholder is the field name in angle brackets. An empty value still replaces it, so no
// bracketed name is left in the sheet.
TEST(RtfTemplate, FillsEveryOccurrenceAndEmptyValuesVanish)
{
    CRtfTemplate sheet("<A> and <A>, <B>.");
    sheet.SetField(L"A", L"Zoë");
    sheet.SetField(L"B", L"");
    EXPECT_EQ(sheet.Text(), "Zo\\u235? and Zo\\u235?, .");
}

TEST(RtfTemplate, CustomerSheetFilled)
{
    CRtfTemplate sheet(CRtfTemplate::kCustomerSheet);
    const std::pair<const wchar_t*, const wchar_t*> fields[] = {{L"PhoneLabel", L"Tel:"}, {L"MobileLabel", L"Mobil:"},
        {L"EMailLabel", L"E-Mail:"}, {L"LastName", L"Müller"}, {L"FirstName", L"Eva"}, {L"Street", L"Hauptstr. 1"},
        {L"ZipCode", L"80331"}, {L"Location", L"München"}, {L"Telephone", L"089 1"}, {L"EMail", L"eva@example.org"},
        {L"MobilePhone", L"0171 2"}};
    for (const auto& [name, value] : fields)
        sheet.SetField(name, value);
    EXPECT_EQ(sheet.Text(),
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 MS Shell Dlg "
        "2;}}\\viewkind4\\uc1"
        "\\pard\\sa200\\sl276\\slmult1\\lang7\\b\\f0\\fs18 Eva M\\u252?ller\\b0\\line Hauptstr. 1\\line 80331 "
        "M\\u252?nchen\\par\\pard\\sa200\\sl276\\slmult1\\tx852 Tel:\\tab 089 1\\line Mobil:\\tab 0171 2\\line "
        "E-Mail:\\tab eva@example.org\\par}");

    // The tabbed lines of the second paragraph turn into table rows, while the address lines keep
    // their line breaks.
    EXPECT_EQ(CRtfHtml::ToHtml(sheet.Text()).Std(),
        L"<p><b>Eva Müller</b><br>Hauptstr. 1<br>80331 München</p>"
        L"<table cellspacing=\"0\" cellpadding=\"1\"><tr><td>Tel:</td><td>089 1</td></tr>"
        L"<tr><td>Mobil:</td><td>0171 2</td></tr><tr><td>E-Mail:</td><td>eva@example.org</td></tr></table>");

    // The labels are the agent's language, escaped like the values.
    CRtfTemplate french(CRtfTemplate::kCustomerSheet);
    french.SetField(L"PhoneLabel", L"Tél. :");
    french.SetField(L"Telephone", L"01 2");
    // Fields that were not set keep their placeholder, here MobileLabel.
    EXPECT_NE(french.Text().find("\\tx852 T\\u233?l. :\\tab 01 2\\line <MobileLabel>\\tab"), std::string::npos)
        << french.Text();
}

TEST(RtfTemplate, StreamsInPiecesWithOneTerminatingZero)
{
    CRtfTemplate sheet("0123456789");
    char buffer[4] = {};
    std::string streamed;
    int count = 0;
    int calls = 0;
    // Ten characters and the closing zero make 11 bytes, read as 4, 4 and 3 before a 0 ends the
    // loop. The call limit stops a Read that never reports the end.
    while ((count = sheet.Read(buffer, 4)) > 0 && ++calls < 10)
        streamed.append(buffer, static_cast<std::size_t>(count));
    EXPECT_EQ(streamed, std::string("0123456789\0", 11));
    EXPECT_EQ(sheet.Read(buffer, 4), 0);
}

TEST(RtfHtml, MarkupInValuesStaysText)
{
    // The generator group is skipped as a whole. The value passes two escapings: its brace is
    // escaped for RTF and so does not close the group, and its markup characters become HTML
    // entities.
    CRtfTemplate sheet("{\\rtf1 {\\*\\generator x;}\\b <N>\\b0\\par}");
    sheet.SetField(L"N", L"<script>&\"}");
    EXPECT_EQ(CRtfHtml::ToHtml(sheet.Text()).Std(), L"<p><b>&lt;script&gt;&amp;&quot;}</b></p>");
    // Broken RTF ends without reading past the text.
    EXPECT_EQ(CRtfHtml::ToHtml("{\\rtf1 \\u").Std(), L"");
    // Surplus closing braces, a surrogate without its partner and a backslash at the very end are
    // dropped; the readable "x" remains.
    EXPECT_EQ(CRtfHtml::ToHtml("}}\\u-10179?x\\").Std(), L"<p>x</p>");
}

}  // namespace
