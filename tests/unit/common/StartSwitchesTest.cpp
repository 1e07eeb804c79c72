#include "common/StartSwitches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::WriteFileBytes;

namespace {

StartSwitchState ApplyLines(const std::vector<const wchar_t*>& lines)
{
    StartSwitchState state;
    for (const wchar_t* line : lines)
        CStartSwitches::ApplyLine(line, state);
    return state;
}

struct SwitchCase
{
    const char* name;
    std::vector<const wchar_t*> lines;
    DWORD switches;
    DWORD switches2;
    const wchar_t* version;
};

TEST(StartSwitchesTest, VrIniLinesSetTheirBits)
{
    const SwitchCase cases[] = {
        {"json offer strings", {L"vr_scstring=json"}, Switch0::ScStringJson, 0, L""},
        {"pipe after json", {L"vr_scstring=json", L"vr_scstring=pipe"}, 0, 0, L""},
        {"grid to clipboard", {L"vr_gridtoclip=1"}, Switch0::GridToClipboard, 0, L""},
        {"language menu", {L"ShowLanguageMenu=1"}, Switch0::FullLanguageMenu, 0, L""},
        {"session tab", {L"showsessiontab=1"}, Switch0::SessionTab, 0, L""},
        {"debug, blanks and case", {L"  SetDebug = 1  "}, Switch0::DebugMode, 0, L""},
        {"debug with comment", {L"setdebug=1 # an"}, 0, 0, L""},
        {"copy offer parameters", {L"setcopyofferparam=1"}, Switch0::CopyOfferParams, 0, L""},
        {"fair mode wins the line", {L"localbooking=1showmesse=1"}, Switch0::FairMode, 0, L""},
        {"fair mode kept by =0", {L"showmesse=1", L"showmesse=0"}, Switch0::FairMode, 0, L""},
        {"lokal spelling", {L"lokalbooking=1"}, 0, Switch1::LocalBooking, L""},
        {"local cleared", {L"localbooking=1", L"lokalbooking=0"}, 0, 0, L""},
        {"vacancy, both spellings", {L"allwaysshowvakanz=1", L"alwaysshowvakanz=1"}, 0, Switch1::AlwaysShowVacancy,
            L""},
        {"booking mask target", {L"webbookingmask_target=test"}, 0, Switch1::WebBookingMaskTest, L""},
        {"booking mask production", {L"webbookingmask_target=test", L"webbookingmask_target=production"}, 0, 0, L""},
        {"search test booking", {L"searchtestbooking=1"}, 0, Switch1::SearchTestBooking, L""},
        {"reveal pricing", {L"revealpricing=1"}, 0, Switch1::RevealPricing, L""},
        {"own iris plus", {L"vr2_own_irisplus=1"}, 0, Switch1::OwnIrisPlus, L""},
        {"wait for pages", {L"wait_for_html_loaded=1"}, 0, Switch1::WaitForHtmlLoaded, L""},
        {"crs export log", {L"log_crs_export=1"}, 0, Switch1::LogCrsExport, L""},
        {"online search engine", {L"use_online_searchengine=1"}, 0, Switch1::OnlineSearchEngine, L""},
        {"iff logging", {L"ifflogging=1"}, 0, Switch1::IffLogging, L""},
        {"usp text red", {L"usp_freitext_rot=1"}, 0, Switch1::UspFreeTextRed, L""},
        {"version", {L"versionnumber=5.6.0.2000"}, 0, 0, L"5.6.0.2000"},
        {"version lowered", {L"VersionNumber = ABC"}, 0, 0, L"abc"},
        {"version before usp", {L"versionnumber=1usp_freitext_rot=1"}, 0, 0, L"1usp_freitext_rot=1"},
        {"key anywhere in the line", {L"x-revealpricing=1-x"}, 0, Switch1::RevealPricing, L""},
        {"unknown line", {L"crashreport=full"}, 0, 0, L""},
        {"tab is no blank", {L"setdebug\t=1"}, 0, 0, L""},
    };
    for (const SwitchCase& switchCase : cases) {
        SCOPED_TRACE(switchCase.name);
        const StartSwitchState state = ApplyLines(switchCase.lines);
        EXPECT_EQ(state.switches, switchCase.switches);
        EXPECT_EQ(state.switches2, switchCase.switches2);
        EXPECT_EQ(state.version.Std(), std::wstring(switchCase.version));
    }
}

TEST(StartSwitchesTest, LinesChangeOnlyTheirOwnBits)
{
    StartSwitchState state;
    state.switches = 0x80000000 | Switch0::ScStringJson;
    state.switches2 = 0x40;
    state.version = L"5.5.9.1937";
    CStartSwitches::ApplyLine(L"vr_scstring=pipe", state);
    CStartSwitches::ApplyLine(L"revealpricing=1", state);
    EXPECT_EQ(state.switches, 0x80000000);
    EXPECT_EQ(state.switches2, 0x40 | Switch1::RevealPricing);
    EXPECT_EQ(state.version.Std(), std::wstring(L"5.5.9.1937"));
}

TEST(StartSwitchesTest, LocalBookingWithSearchTestBookingIsAConflict)
{
    EXPECT_TRUE(CStartSwitches::HasSearchEngineConflict(Switch1::LocalBooking | Switch1::SearchTestBooking));
    EXPECT_FALSE(CStartSwitches::HasSearchEngineConflict(Switch1::LocalBooking));
    EXPECT_FALSE(CStartSwitches::HasSearchEngineConflict(Switch1::SearchTestBooking));

    // The agent reads the message in the language of the interface.
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::German);
    EXPECT_TRUE(CStartSwitches::SearchEngineConflictText().Std().starts_with(L"SEARCHENGINE FEHLER:\n\nINI hat"));
    SetAppLanguage(AppLanguage::English);
    EXPECT_TRUE(CStartSwitches::SearchEngineConflictText().Std().starts_with(L"SEARCHENGINE ERROR:"));
    SetAppLanguage(AppLanguage::German);
}

class StartSwitchesFileTest : public ::testing::Test
{
protected:
    fs::path DataFolder() const { return m_home.DataHome() / "Korvell" / "Velmora"; }

    vel::test::TempHome m_home;
};

TEST_F(StartSwitchesFileTest, ReadsEveryLineOfVrIni)
{
    WriteFileBytes(
        DataFolder() / "vr.ini", "# Einstellungen\r\nSetDebug=1\r\n\r\nlocalbooking=1\r\nversionnumber=5.6.0.2000\r\n");
    StartSwitchState state;
    CStartSwitches::ReadStartSwitchesFrom(CString(Utf8ToWide((DataFolder() / "vr.ini").string())), state);
    EXPECT_EQ(state.switches, Switch0::DebugMode);
    EXPECT_EQ(state.switches2, Switch1::LocalBooking);
    EXPECT_EQ(state.version.Std(), std::wstring(L"5.6.0.2000"));
}

TEST_F(StartSwitchesFileTest, MissingVrIniChangesNothing)
{
    StartSwitchState state;
    state.switches = 0x1234;
    state.version = L"5.5.9.1937";
    CStartSwitches::ReadStartSwitchesFrom(CString(Utf8ToWide((DataFolder() / "vr.ini").string())), state);
    EXPECT_EQ(state.switches, 0x1234u);
    EXPECT_EQ(state.switches2, 0u);
    EXPECT_EQ(state.version.Std(), std::wstring(L"5.5.9.1937"));
}

TEST_F(StartSwitchesFileTest, OverrideFileSetsItsBit)
{
    DWORD switches = Switch0::DebugMode;
    CStartSwitches::DetectUrlOverrideFile(switches);
    EXPECT_EQ(switches, Switch0::DebugMode);

    WriteFileBytes(DataFolder() / "klurls.ini", "");
    CStartSwitches::DetectUrlOverrideFile(switches);
    EXPECT_EQ(switches, Switch0::DebugMode | Switch0::UrlOverrideFile);
}

std::vector<std::wstring> SplitLines(const CString& text)
{
    std::vector<std::wstring> lines;
    int start = 0;
    for (int end = text.Find(L'\n'); end >= 0; end = text.Find(L'\n', start)) {
        lines.push_back(text.Mid(start, end - start).Std());
        start = end + 1;
    }
    EXPECT_EQ(start, text.GetLength()) << "every line ends with a line feed";
    return lines;
}

TEST(FeatureDescriptionTest, MarksLabelledBitsAndWarnsOfUnknownOnes)
{
    const std::vector<std::wstring> lines = SplitLines(CStartSwitches::GetFeatureDescription(0x00000005, 0x80000000));
    // The header, 25 labelled rows of word 0, 27 of word 1 and the warning for bit 31 of word 1.
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], std::wstring(L"Features: 00000005, 80000000"));
    EXPECT_EQ(lines[1], std::wstring(L"\tNutze Premium Hotelinfobox (0,0) aktiv."));
    EXPECT_EQ(lines[2], std::wstring(L"\tZeige Vollständiges Sprachmenü (0,1) inaktiv."));
    EXPECT_EQ(lines[3], std::wstring(L"\tServiceCenter verfügbar (0,2) aktiv."));
    EXPECT_EQ(lines[4], std::wstring(L"\tModul FeWo freigegeben (0,8) inaktiv."));
    EXPECT_EQ(lines[26], std::wstring(L"\tModul Nur Hotel sperren (1,0) inaktiv."));
    EXPECT_EQ(lines[52],
        std::wstring(L"\tHotelliste enthält Weltkarten Eintrag im Kontextmenü für aufruf von Google-Maps mit "
                     L"Hotel/Ort Koordinaten. (1,26) inaktiv."));
    EXPECT_EQ(lines[53], std::wstring(L"\tWarnung: Unbekanntes Feature 1,31 aktiv."));
    int active = 0;
    for (const std::wstring& line : lines)
        active += line.find(L") aktiv.") != std::wstring::npos ? 1 : 0;
    EXPECT_EQ(active, 2);
}

TEST(FeatureDescriptionTest, OnlyRowsWithoutALabelWarnAndBit22OfWord0HasNoRow)
{
    // Bit 10 has a row without a label; bit 22 has no row at all.
    const std::vector<std::wstring> lines = SplitLines(CStartSwitches::GetFeatureDescription(0x00400400, 0));
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], std::wstring(L"Features: 00400400, 00000000"));
    EXPECT_EQ(lines[4], std::wstring(L"\tModul FeWo freigegeben (0,8) inaktiv."));
    EXPECT_EQ(lines[5], std::wstring(L"\tLogout-Script aufrufen (0,9) inaktiv."));
    EXPECT_EQ(lines[6], std::wstring(L"\tWarnung: Unbekanntes Feature 0,10 aktiv."));
    EXPECT_EQ(lines[17], std::wstring(L"\tVollständiges Logging erlaubt (0,21) inaktiv."));
    EXPECT_EQ(lines[18], std::wstring(L"\tKein Paginar Tabs im VR2 Web-Einstellungsbereich (0,23) inaktiv."));
    for (const std::wstring& line : lines)
        EXPECT_EQ(line.find(L"0,22"), std::wstring::npos) << "word 0 bit 22 is in no row";
    EXPECT_EQ(CStartSwitches::GetFeatureLabel(0, 22), nullptr);
}

}  // namespace
