#include "application/StartupServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "common/ExportClientDetection.h"
#include "common/LanguageChoice.h"
#include "common/LanguageTable.h"
#include "common/LoginDataCache.h"
#include "common/MarketLocale.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::ReadFileBytes;
using vel::test::WriteFileBytes;

namespace {

TEST(LanguageChoice, KnownKeysAndTheUsersLocaleDecide)
{
    struct Case
    {
        const wchar_t* key;
        LCID userLocale;
        const wchar_t* chosenKey;
        LCID chosenLocale;
        AppLanguage language;
        bool englishFallback;
    };
    const Case cases[] = {
        {L"LANG_POLISH", 0x407, L"LANG_POLISH", 0x415, AppLanguage::Polish, false},
        {L"LANG_DUTCH", 0x409, L"LANG_DUTCH", 0x413, AppLanguage::Dutch, false},
        {L"LANG_ENGLISH", 0x407, L"LANG_ENGLISH", 0x809, AppLanguage::English, false},
        {L"", 0x409, L"LANG_ENGLISH", 0x809, AppLanguage::English, true},
        {L"", 0x807, L"LANG_GERMAN", 0x807, AppLanguage::German, false},
        {L"lang_german", 0x80C, L"LANG_FRENCH", 0x80C, AppLanguage::French, false},
        {L"LANG_SPANISH", 0xC0A, L"LANG_ENGLISH", 0x809, AppLanguage::English, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << WideToUtf8(c.key) << " on " << c.userLocale);
        const CLanguageChoice::Result result = CLanguageChoice::Choose(c.key, c.userLocale);
        EXPECT_EQ(result.key, CString(c.chosenKey));
        EXPECT_EQ(result.localeId, c.chosenLocale);
        EXPECT_EQ(result.language, c.language);
        EXPECT_EQ(result.englishFallback, c.englishFallback);
    }
}

TEST(LanguageChoice, PosixLocaleNamesKeepTheirCountry)
{
    EXPECT_EQ(CLanguageChoice::LocaleIdOf("de_CH.UTF-8"), 0x807u);
    EXPECT_EQ(CLanguageChoice::LocaleIdOf("de_DE.utf8@euro"), 0x407u);
    EXPECT_EQ(CLanguageChoice::LocaleIdOf("de_BE"), 0x407u);
    EXPECT_EQ(CLanguageChoice::LocaleIdOf("pl_PL"), 0x415u);
    EXPECT_EQ(CLanguageChoice::LocaleIdOf("C.UTF-8"), 0x409u);
    EXPECT_EQ(CLanguageChoice::LocaleIdOf("dek_XX"), 0x409u) << "a three-letter language is no German";
}

TEST(LanguageTable, TripPageCodeOfTheLanguageKey)
{
    EXPECT_EQ(CLanguageTable::CodeOfLanguageKey(L"LANG_POLISH"), CString(L"PL"));
    EXPECT_EQ(CLanguageTable::CodeOfLanguageKey(L"LANG_ENGLISH"), CString(L"GB"));
    EXPECT_TRUE(CLanguageTable::CodeOfLanguageKey(L"LANG_DUTCH").IsEmpty());
    EXPECT_TRUE(CLanguageTable::CodeOfLanguageKey(L"lang_german").IsEmpty());
}

// A French locale built for the test (the system may have none installed): its decimal point
// is ",", so a locale change that reaches the numbers shows.
class MarketLocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::optional<fs::path> localedef = vel::test::ChildProcess::FindInPath("localedef");
        if (!localedef || !fs::exists("/usr/share/i18n/locales/fr_FR"))
            GTEST_SKIP() << "localedef or the locale sources are missing";
        const fs::path folder = m_home.Root() / "locales";
        fs::create_directories(folder);
        vel::test::ChildProcess build(
            *localedef, {.arguments = {"-i", "fr_FR", "-f", "UTF-8", (folder / "fr_FR.UTF-8").string()}});
        build.Wait(std::chrono::seconds(60));
        m_home.Environment().Set("LOCPATH", folder.string());
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    static std::string Formatted(double value)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%.2f", value);
        return number;
    }

    vel::test::TempHome m_home;
};

TEST_F(MarketLocaleTest, MarketChangesDatesButNeverTheDecimalPoint)
{
    ASSERT_TRUE(CMarketLocale::Apply(CMarketLocale::LanguageNameOfMarket(L"fr")));
    EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "fr_FR.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "fr_FR.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(Formatted(1.25), "1.25");

    ASSERT_NE(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"), nullptr);
    EXPECT_EQ(Formatted(1.25), "1,25") << "the locale would have changed the numbers";
}

TEST(MarketLocale, MissingLocaleKeepsTheOneSetBefore)
{
    vel::test::TempHome home;  // the log line goes there
    const std::string before = std::setlocale(LC_TIME, nullptr);
    EXPECT_FALSE(CMarketLocale::Apply(L"Klingon"));
    EXPECT_EQ(std::setlocale(LC_TIME, nullptr), before);
    EXPECT_EQ(CMarketLocale::LanguageNameOfMarket(L"at"), nullptr);
    EXPECT_STREQ(CMarketLocale::LanguageNameOfMarket(L"gb"), L"English");
    EXPECT_STREQ(CMarketLocale::LanguageNameOfMarket(L"PL"), L"Polish");
}

class StartupFilesTest : public ::testing::Test
{
protected:
    vel::test::TempHome m_home;
};

TEST_F(StartupFilesTest, AmadeusControlFileOnlyWhereTheSellingPlatformKeepsItsConfiguration)
{
    const fs::path file = CStartupServices::AmadeusControlFile(m_home.DataHome());
    EXPECT_EQ(CStartupServices::WriteAmadeusControlFile(file, L"5.5.9.1937"),
        CStartupServices::ControlFileResult::NoAmadeusFolder);
    EXPECT_FALSE(fs::exists(m_home.DataHome() / "Amadeus")) << "no folder is made for it";

    fs::create_directories(file.parent_path());
    ASSERT_EQ(
        CStartupServices::WriteAmadeusControlFile(file, L"5.5.9.1937"), CStartupServices::ControlFileResult::Written);
    EXPECT_EQ(CLoginDataCache::Decode(ReadFileBytes(file)),
        std::wstring(L"5.5.9.1937\r\n\r\nKL-Velmora Steuerdatei bitte nicht löschen.\r\nIhr KL-Velmora2-Team"));
    EXPECT_EQ(ReadFileBytes(file).substr(0, 4),
        std::string("\xFF\xFE"
                    "5\0",
            4));
    EXPECT_EQ(fs::directory_iterator(file.parent_path())->path(), file) << "no part or backup file is left";
}

TEST_F(StartupFilesTest, CompanyOfTheProfileThatAlreadyHasUsers)
{
    EXPECT_EQ(CStartupServices::ChooseCompany(), CString(L"Korvell GmbH"));
    {
        fs::create_directories(CProfile::FileFor(L"Korvell AG").parent_path());
        CProfile old(CProfile::FileFor(L"Korvell AG"));
        old.WriteString(L"USERS\\jan", L"DEFAULTVA", L"TUI");
    }
    EXPECT_EQ(CStartupServices::ChooseCompany(), CString(L"Korvell AG"));
}

TEST_F(StartupFilesTest, TcpClientsAreFoundByTheirFilesAndComClientsNever)
{
    EXPECT_EQ(CExportClientDetection::Detect().InstalledClientsWord(), 0u);
    EXPECT_TRUE(fs::is_directory(m_home.DataHome() / "Korvell")) << "the maker folder is made";

    WriteFileBytes(m_home.DataHome() / "Korvell" / "bosys_control.ini", "Bosys_Name=Filiale\n");
    fs::create_directories(m_home.DataHome() / "Korvell" / "Velmora");
    WriteFileBytes(m_home.DataHome() / "Korvell" / "Velmora" / "sabre_port.ini", "12001\n");
    const CExportClientDetection::SClients clients = CExportClientDetection::Detect();
    EXPECT_EQ(clients.InstalledClientsWord(), CExportClientDetection::BosysClient);
    EXPECT_TRUE(clients.sabrePortFile);
    EXPECT_FALSE(clients.sabreHolidaysPortFile);
    EXPECT_FALSE(clients.synccess || clients.amadeusSellingPlatform || clients.cets || clients.buma);
}

TEST(StatusPage, EveryValueIsPercentEncodedAndEmptyOnesAreLeftOut)
{
    EXPECT_EQ(CStartupServices::BuildStatusPageUrl(L"https://status.test", L"5.5.9.1937", L"de", L"", L""),
        CString(L"https://status.test/?app=VR1&version=5.5.9.1937&lang=de"));
    EXPECT_EQ(
        CStartupServices::BuildStatusPageUrl(L"https://status.test", L"5.5", L"pl", L"logindlg timeout", L"BIURO Ł&K"),
        CString(L"https://status.test/?app=VR1&version=5.5&lang=pl&ep=logindlg%20timeout"
                L"&agent=BIURO%20%C5%81%26K"));
}

}  // namespace
