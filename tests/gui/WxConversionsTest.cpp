// Texts and colours between the headless layer and wx: every character survives the trip both
// ways (characters beyond the BMP stay one character), and colours keep their channel order.
#include "platform/wx/WxConversions.h"

#include <gtest/gtest.h>
#include <wx/debug.h>

#include <string>

#include "support/gui/WxTestSupport.h"

namespace {

TEST(WxConversions, TextsKeepEveryCharacterBothWays)
{
    struct Case
    {
        const char* name;
        std::wstring wide;
        std::string utf8;  // the same text, for wx to build on its own
        std::size_t characters;
    };
    const Case cases[] = {
        {"empty", L"", "", 0},
        {"ASCII", L"Velmora 5.5", "Velmora 5.5", 11},
        {"Latin and Polish letters", L"Jürgen Bäcker, Łódź",
            "J\xC3\xBCrgen B\xC3\xA4"
            "cker, \xC5\x81\xC3\xB3\x64\xC5\xBA",
            19},
        {"beyond the BMP", L"a\U0001F600b\U00010348",
            "a\xF0\x9F\x98\x80"
            "b\xF0\x90\x8D\x88",
            4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const wxString expected = wxString::FromUTF8(test.utf8.data(), test.utf8.size());
        const wxString converted = ToWx(CString(test.wide));
        EXPECT_EQ(converted, expected);
        EXPECT_EQ(converted.length(), test.characters);
        EXPECT_EQ(FromWx(expected).Std(), test.wide);
        EXPECT_EQ(FromWx(converted).GetLength(), static_cast<int>(test.characters));
    }
}

TEST(WxConversions, ColoursKeepTheirChannelsBothWays)
{
    struct Case
    {
        const char* name;
        COLORREF colour;
        unsigned char red, green, blue;
        COLORREF back;  // what comes back from wx
    };
    const Case cases[] = {
        {"black", RGB(0, 0, 0), 0, 0, 0, RGB(0, 0, 0)},
        {"white", RGB(255, 255, 255), 255, 255, 255, RGB(255, 255, 255)},
        {"every channel its own value", RGB(1, 2, 3), 1, 2, 3, 0x00030201},
        {"the buttons' background", RGB(229, 232, 239), 229, 232, 239, RGB(229, 232, 239)},
        {"a high byte is no channel", 0xFF030201, 1, 2, 3, 0x00030201},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const wxColour colour = ToWxColour(test.colour);
        EXPECT_EQ(colour.Red(), test.red);
        EXPECT_EQ(colour.Green(), test.green);
        EXPECT_EQ(colour.Blue(), test.blue);
        EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE);
        EXPECT_EQ(FromWxColour(colour), test.back);
    }
}

int g_asserts = 0;

void CountAssert(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    ++g_asserts;
}

TEST(WxConversions, ColoursFromWxIgnoreAlphaAndMakeInvalidOnesBlack)
{
    EXPECT_EQ(FromWxColour(wxColour(10, 20, 30, 40)), RGB(10, 20, 30));

    // wx asserts when the channels of an invalid colour are read; the conversion must not.
    g_asserts = 0;
    const wxAssertHandler_t previous = wxSetAssertHandler(&CountAssert);
    const COLORREF invalid = FromWxColour(wxNullColour);
    wxSetAssertHandler(previous);
    EXPECT_EQ(invalid, RGB(0, 0, 0));
    EXPECT_EQ(g_asserts, 0);
}

}  // namespace
