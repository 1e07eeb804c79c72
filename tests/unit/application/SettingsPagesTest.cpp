// The agent's settings as the settings sheet saves them: what each page writes to the
// application, the profile and the session pusher, and that the next login reads the same
// back; the request that saves the tour-operator sets and how its answer is read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "application/CrsSettings.h"
#include "application/DefaultSearchSettings.h"
#include "application/DoubleClickSettings.h"
#include "application/MoreSettings.h"
#include "application/OfferViewApp.h"
#include "application/OperatorSetSave.h"
#include "application/ScheduledAirSettings.h"
#include "common/ApplicationShell.h"
#include "export/ExportStringIds.h"
#include "common/SwitchBits.h"
#include "net/PushOptionsToSession.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// Stands in for the real shell with a screen width that a test can change between logins. The
// other calls do nothing and report success, so no message box, clipboard or browser gets
// involved.
class ScreenShell : public IApplicationShell
{
public:
    void ShowMessage(const CString&, UINT) override { }
    bool SetClipboardText(const CString&, HWND) override { return true; }
    bool OpenUrl(const CString&) override { return true; }
    int PrimaryScreenWidth() const override { return width; }
    int width = 1920;
};

std::wstring OptionOf(const CPushOptionsToSession& pusher, const std::wstring& key)
{
    for (const auto& [name, value] : pusher.Options()) {
        if (name == key)
            return value;
    }
    return L"<none>";
}

// Gives each test its own application and a profile database in a temporary home. The usual course
// is Login, then a page's save, then a look at the profile or the pusher, and often a second Login
// to prove that the stored values come back.
class SettingsPagesTest : public ::testing::Test
{
protected:
    SettingsPagesTest()
    {
        // The profile is process-wide, so it is pointed at this test's own file before anything
        // can read or write a setting.
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_app.SetShell(&m_shell);
    }
    ~SettingsPagesTest() override
    {
        // This body runs before the members are destroyed, so the application lets go of the shell
        // and the database is closed while the shell and the temporary home still exist.
        m_app.SetShell(nullptr);
        CProfile::Close();
    }

    // A login of the fixture's agent with the feature words and booking systems given; the
    // application reads the agent's stored settings as at every login.
    void Login(DWORD features0, DWORD features1, DWORD bookingSystems)
    {
        // The stored answer supplies a complete login; just the two feature words and the booking
        // systems are replaced, which keeps each test's input down to the bits it is about.
        Json::Value answer = vel::test::ReadJsonFixture(vel::test::TestDataFile("login/complete.json"));
        answer["features"][0] = features0;
        answer["features"][1] = features1;
        answer["booking_systems"] = bookingSystems;
        CSessionContext session;
        // The session has to be parsed first, because ApplyLoginData takes both it and the raw
        // answer.
        session.ParseLoginJson(answer);
        m_app.ApplyLoginData(answer, session);
    }

    // The profile section of the logged-in agent. It takes the name from the application, so call
    // it after Login.
    CString Section() const { return L"USERS\\" + m_app.Agent().m_strUserName; }

    vel::test::TempHome m_home;
    ScreenShell m_shell;
    COfferViewApp m_app;
};

// ---------------------------------------------------------------- reservation systems

TEST_F(SettingsPagesTest, CrsRowsAreTheAllowedSystemsWithTheirNamesListingsAndShortCodes)
{
    // Allowed: Amadeus Selling Platform (5), Buma (8) and bit 12, which has no name; listed 5,
    // preferred 8.
    const CCrsSettings settings(0x20 | 0x100 | 0x1000, 0x20 | (0x100 << 16), L";;;;;AMA;;;BU;;;;;;;;", 0);
    // Bit n of the first mask allows system n: 0x20 is bit 5, 0x100 bit 8, 0x1000 bit 12. In the
    // second mask the low word lists systems and the high word marks preferred ones, so 0x100 <<
    // 16 prefers system 8 without listing it. Short codes go by position: five separators precede
    // AMA in field 5, three more lead to BU in field 8.
    ASSERT_EQ(settings.Rows().size(), 3u);
    const SCrsRow& amadeus = settings.Rows()[0];
    EXPECT_EQ(amadeus.bit, 5);
    EXPECT_EQ(amadeus.label, IDS_EXPORT_SELLING_PLATFORM);
    EXPECT_TRUE(amadeus.listed);
    EXPECT_FALSE(amadeus.preferred);
    EXPECT_EQ(amadeus.shortCode, CString(L"AMA"));
    const SCrsRow& buma = settings.Rows()[1];
    EXPECT_EQ(buma.bit, 8);
    EXPECT_FALSE(buma.listed);
    EXPECT_TRUE(buma.preferred);
    EXPECT_EQ(buma.shortCode, CString(L"BU"));
    EXPECT_EQ(settings.Rows()[2].label, 0u) << "bit 12 has no name; the page shows the unknown-system text";

    // The agency keeps the short codes itself: none are read, none shown.
    const CCrsSettings noCodes(0x20, 0x20, L";;;;;AMA;", CCrsSettings::kNoShortCodes);
    // The code string still holds AMA in field 5, but the flag wins over it.
    EXPECT_FALSE(noCodes.ShowsShortCodes());
    EXPECT_TRUE(noCodes.Rows()[0].shortCode.IsEmpty());
}

TEST_F(SettingsPagesTest, CrsComposeListsPreferredSystemsAndKeepsSixteenShortCodeFields)
{
    // Compose works on the rows passed in, as the page would hand back its edited state, so this
    // object merely supplies the allowed systems and the flags.
    const CCrsSettings settings(0x20 | 0x100, 0, CString(), 0);
    struct SCase
    {
        const char* name;
        std::vector<SCrsRow> rows;
        DWORD systems;
        const wchar_t* shortCodes;
    };
    // Bit 0 is set in each result, even with nothing listed. A preferred system sets its bit
    // twice, in the low word and 16 places higher: 0x20 gives 0x200000, 0x100 gives 0x1000000. A
    // short code is written for a row whose listed check is set, so XY is dropped even where
    // system 8 is preferred. Empty fields keep their separators, because a code is found again by
    // its position.
    const std::vector<SCase> cases = {
        {"Amadeus listed and preferred with a code", {{5, 0, true, true, L"AB"}, {8, 0, false, false, L"XY"}},
            0x1 | 0x20 | 0x200000, L";;;;;AB;;;;;;;;;;;"},
        {"a preferred system counts as listed without its check",
            {{5, 0, false, false, L"AB"}, {8, 0, false, true, L"XY"}}, 0x1 | 0x100 | 0x1000000, L";;;;;;;;;;;;;;;;"},
        {"nothing listed", {{5, 0, false, false, L""}, {8, 0, false, false, L""}}, 0x1, L";;;;;;;;;;;;;;;;"},
    };
    for (const SCase& c : cases) {
        const CCrsSettings::SResult result = settings.Compose(c.rows, CCrsSettings::kExportToma);
        EXPECT_EQ(result.userSystems, c.systems) << c.name;
        EXPECT_EQ(result.shortCodes, CString(c.shortCodes)) << c.name;
    }
    // A listed system without a short-code column adds only its separator.
    const CCrsSettings noCodes(0x20, 0, CString(), CCrsSettings::kNoShortCodes);
    // The row carries AB and is listed, yet field 5 stays empty, since this agency's codes are not
    // kept here.
    EXPECT_EQ(noCodes.Compose({{5, 0, true, false, L"AB"}}, CCrsSettings::kExportAsk).shortCodes,
        CString(L";;;;;;;;;;;;;;;;"));
}

TEST_F(SettingsPagesTest, CrsExportChoiceIsGreyedWithoutAnIrisSystemAndRepairsBothBits)
{
    EXPECT_FALSE(CCrsSettings::IsExportChoiceEnabled(0x1 | 0x100)) << "Buma alone";
    EXPECT_TRUE(CCrsSettings::IsExportChoiceEnabled(0x20));
    // The two export bits exclude each other. With both set the page starts on "ask" and reports
    // that a repair is due; with neither set it starts on Toma, which is a regular state.
    const CCrsSettings both(0x20, 0x20, CString(), CCrsSettings::kExportBits);
    EXPECT_TRUE(both.ExportChoiceNeedsRepair());
    EXPECT_EQ(both.InitialExportChoice(), CCrsSettings::kExportAsk);
    const CCrsSettings toma(0x20, 0x20, CString(), 0);
    EXPECT_FALSE(toma.ExportChoiceNeedsRepair());
    EXPECT_EQ(toma.InitialExportChoice(), CCrsSettings::kExportToma);
}

TEST_F(SettingsPagesTest, CrsApplyWritesProfileSessionFeatureWordAndPushAndTheNextLoginReadsThem)
{
    // FromApp reads the allowed systems from the application, so the login has to come first.
    Login(0, 0, 0x1 | 0x20 | 0x100);
    const CCrsSettings settings = CCrsSettings::FromApp(m_app);
    const CCrsSettings::SResult result =
        settings.Compose({{5, 0, true, true, L"AB"}, {8, 0, false, false, L""}}, CCrsSettings::kExportIris);
    CPushOptionsToSession pusher;
    ASSERT_TRUE(CCrsSettings::Apply(m_app, result, &pusher));

    EXPECT_EQ(m_app.Agent().m_session.GetReservationSystems(), 0x1u | 0x20u | 0x200000u);
    EXPECT_EQ(m_app.Switches().m_dwFeatures & CCrsSettings::kExportBits, CCrsSettings::kExportIris);
    EXPECT_EQ(CProfile::Instance().GetString(Section(), L"RSKuerzel"), CString(L";;;;;AB;;;;;;;;;;;"));
    // The default of -1 tells a key that was not written from one stored as 0.
    EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"ExportSell", -1), 0x1000000);
    EXPECT_EQ(OptionOf(pusher, L"SID_rsysteme_user"), std::to_wstring(0x1 | 0x20 | 0x200000));
    // The whole feature word is pushed, not just the export bits.
    EXPECT_EQ(OptionOf(pusher, L"SID_SpezFunktion"), std::to_wstring(m_app.Switches().m_dwFeatures));
    EXPECT_EQ(OptionOf(pusher, L"SID_RSKuerzel"), L";;;;;AB;;;;;;;;;;;");
    // On the wire each ";" is "%3B", as the server expects.
    EXPECT_NE(pusher.BuildUrl(L"http://h/l", L"S", L"1").Find(L"%3B%3B%3B%3B%3BAB%3B"), -1);

    // This login again brings feature words of 0, so the Iris choice checked below cannot come
    // from the answer; it has to come from what Apply stored.
    Login(0, 0, 0x1 | 0x20 | 0x100);
    EXPECT_EQ(m_app.Agent().m_session.GetReservationSystems(), 0x1u | 0x20u | 0x200000u);
    EXPECT_EQ(m_app.Switches().m_dwFeatures & CCrsSettings::kExportBits, CCrsSettings::kExportIris);
    // Bit 0 is allowed too, yet the first row already carries the code of system 5: bit 0 gets no
    // row ahead of it.
    EXPECT_EQ(CCrsSettings::FromApp(m_app).Rows()[0].shortCode, CString(L"AB"));
}

TEST_F(SettingsPagesTest, CrsApplyWithAnUnchangedExportChoiceLeavesExportSellAlone)
{
    Login(0, 0, 0x20);
    // Clearing both bits makes Toma the current choice, so composing with Toma changes nothing.
    m_app.MutableSwitches().m_dwFeatures &= ~CCrsSettings::kExportBits;
    const CCrsSettings settings = CCrsSettings::FromApp(m_app);
    ASSERT_TRUE(CCrsSettings::Apply(m_app, settings.Compose(settings.Rows(), CCrsSettings::kExportToma), nullptr));
    // Reading back the default shows that the key was not created. A null pusher is accepted by
    // Apply and skips the push.
    EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"ExportSell", -1), -1);
}

// ---------------------------------------------------------------- search defaults

TEST_F(SettingsPagesTest, DefaultFieldsReadTypedNumbersAsTheSearchBarsDo)
{
    struct SCase
    {
        const wchar_t* text;
        int price;
        unsigned duration;
    };
    // Digits are read up to the first other character, and text without leading digits counts as
    // 0. Too large a number stops at the type's limit, which differs: the price is a signed int,
    // the duration unsigned.
    const SCase cases[] = {
        {L"", 0, 0},
        {L"abc", 0, 0},
        {L"12x", 12, 12},
        {L"700", 700, 700},
        {L"99999999999", 2147483647, 4294967295u},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CDefaultSearchSettings::ReadPrice(c.text), c.price) << CString(c.text).GetString();
        EXPECT_EQ(CDefaultSearchSettings::ReadDuration(c.text), c.duration) << CString(c.text).GetString();
    }
    // 0 means "not set" and is shown as an empty field, which reads back as 0.
    EXPECT_TRUE(CDefaultSearchSettings::PriceText(0).IsEmpty());
    EXPECT_EQ(CDefaultSearchSettings::PriceText(850), CString(L"850"));
    EXPECT_TRUE(CDefaultSearchSettings::DurationText(0).IsEmpty());
}

TEST_F(SettingsPagesTest, DefaultSwitchesFollowTheApplyChoicesAndWhetherAnyValueIsSet)
{
    CDefaultSearchSettings settings;
    settings.applyOnClear = true;
    // Bit 0x8 stands for applying on clear, 0x10 for applying on a new customer, 0x20 for having
    // some default value. From 0x31, bits 0x20 and 0x10 are dropped, 0x8 is added, and 0x1, which
    // belongs to none of them, is kept.
    EXPECT_EQ(settings.SwitchesAfterSave(0x20 | 0x10 | 0x1), 0x8u | 0x1u) << "empty defaults clear bit 0x20";
    settings.defaults.price = 900;
    settings.applyOnClear = false;
    settings.applyOnNewCustomer = true;
    // The reverse case: a price is now set and the other choice is taken, so 0x8 goes and 0x10 and
    // 0x20 come.
    EXPECT_EQ(settings.SwitchesAfterSave(0x8), 0x10u | 0x20u);

    // Clear also resets the two apply choices, not just the values. With true as argument the
    // operator set falls back to 1 instead of none.
    settings.Clear(true);
    EXPECT_FALSE(settings.applyOnClear);
    EXPECT_FALSE(settings.applyOnNewCustomer);
    EXPECT_EQ(settings.defaults.price, 0);
    EXPECT_EQ(settings.defaults.operatorSetBits, 1) << "the account forces set 1";
}

TEST_F(SettingsPagesTest, DefaultsSavedAreTheDefaultsOfTheNextLogin)
{
    Login(0, 0, 0);
    CDefaultSearchSettings settings = CDefaultSearchSettings::FromApp(m_app);
    settings.defaults.departureAirport = L"FRA";
    settings.defaults.destinationAirport = L"PMI";
    settings.defaults.tourOperator = L"TUI";
    settings.defaults.price = 1200;
    settings.defaults.useOperatorSet = 1;
    settings.defaults.operatorSetBits = 5;
    settings.defaults.duration = 7;
    settings.defaults.durationTo = 14;
    settings.defaults.transferType = 2;
    settings.defaults.xvaGreen = false;
    settings.defaults.zzf = true;
    // Both choices together with the non-empty defaults should set all three bits of 0x38, that is
    // 0x8, 0x10 and 0x20.
    settings.applyOnClear = true;
    settings.applyOnNewCustomer = true;
    ASSERT_TRUE(settings.Save(m_app));
    // Save updates the running application as well as the profile, so the new defaults hold
    // without another login.
    EXPECT_EQ(m_app.UserDefaults(), settings.defaults);
    EXPECT_EQ(m_app.Switches().m_dwSwitches & 0x38u, 0x38u);

    // Wiping the switches leaves the profile as the source from which the login must restore the
    // three bits.
    m_app.MutableSwitches().m_dwSwitches = 0;
    Login(0, 0, 0);
    EXPECT_EQ(m_app.UserDefaults(), settings.defaults);
    EXPECT_EQ(m_app.Switches().m_dwSwitches & 0x38u, 0x38u);
}

TEST_F(SettingsPagesTest, TheUpperDurationIsKeptFromTheWideScreenThresholdOn)
{
    // One threshold for showing the field and for saving it: a screen exactly 1280 wide keeps it.
    for (const auto& [width, kept] : {std::pair{1280, true}, std::pair{1279, false}}) {
        // The application asks the shell for the screen width, so changing it here is enough to
        // cross the threshold.
        m_shell.width = width;
        Login(0, 0, 0);
        // The first pass stores 10 in the same profile. Without this reset the narrow pass could
        // read that old value instead of showing that its own 10 was not saved.
        CProfile::Instance().WriteInt(Section(), L"DEFAULTDAUERBIS", 0);
        CDefaultSearchSettings settings = CDefaultSearchSettings::FromApp(m_app);
        settings.defaults.duration = 7;
        settings.defaults.durationTo = 10;
        ASSERT_TRUE(settings.Save(m_app));
        EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"DEFAULTDAUERBIS", -1), kept ? 10 : 0) << width;
    }
}

// ---------------------------------------------------------------- double click, flights, further

TEST_F(SettingsPagesTest, DoubleClickShowsTheOfficeComparisonAndSavesForTheGridAndTheNextLogin)
{
    // The office feature fills in the comparison, action 1, only where the stored action is 0; an
    // agent's own choice such as 3 is shown as it is.
    EXPECT_EQ(CDoubleClickSettings::ShownAction(0, Feature1::DoubleClickComparison), 1);
    EXPECT_EQ(CDoubleClickSettings::ShownAction(0, 0), 0);
    EXPECT_EQ(CDoubleClickSettings::ShownAction(3, Feature1::DoubleClickComparison), 3);

    Login(0, Feature1::AgencyDoubleClick, 0);
    // 0 comes last on purpose of the check: it must overwrite the 3 stored before it, and not be
    // taken for "nothing to save".
    for (int action : {1, 2, 3, 0}) {
        ASSERT_TRUE(CDoubleClickSettings::Save(m_app, action));
        EXPECT_EQ(m_app.Switches().m_nDoubleClickAction, action);
        EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"DCLK_AKTION", -1), action);
        // -1 is none of the saved actions, so a login that failed to read the profile would show
        // up in the next check.
        m_app.MutableSwitches().m_nDoubleClickAction = -1;
        Login(0, Feature1::AgencyDoubleClick, 0);
        EXPECT_EQ(m_app.Switches().m_nDoubleClickAction, action);
    }
}

TEST_F(SettingsPagesTest, ScheduledFlightPricesDefaultToAllComponentsAndTheScreenChoiceGoesToBothScreens)
{
    Login(0, 0, 0);
    // Nothing has been saved for this agent yet, so Load has to fall back on its defaults, and
    // both details are on.
    const CScheduledAirSettings fresh = CScheduledAirSettings::Load(m_app.Agent().m_strUserName);
    EXPECT_TRUE(fresh.screenDetails);
    EXPECT_TRUE(fresh.confirmationDetails);

    CScheduledAirSettings settings;
    settings.screenDetails = false;
    settings.confirmationDetails = true;
    ASSERT_TRUE(settings.Save(m_app.Agent().m_strUserName));
    // One screen choice is written under two keys, for the vacancy and the booking form, while the
    // confirmation has a key of its own. Giving the two choices opposite values would reveal a
    // mix-up between the keys.
    EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"SAIR_Vacancy_PriceDisplay", -1), 0);
    EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"SAIR_BookingForm_PriceDisplay", -1), 0);
    EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"SAIR_BookingForm_PriceInvoice", -1), 1);
    const CScheduledAirSettings back = CScheduledAirSettings::Load(m_app.Agent().m_strUserName);
    EXPECT_FALSE(back.screenDetails);
    EXPECT_TRUE(back.confirmationDetails);
}

TEST_F(SettingsPagesTest, LargeHotelImagesSetTheSwitchProfileAndSessionValue)
{
    Login(0, 0, 0);
    CPushOptionsToSession pusher;
    // Switching off is tested first and on second, with the same pusher, so that the last check
    // can tell a replaced option from an added one.
    ASSERT_TRUE(CMoreSettings::SaveLargeHotelImages(m_app, false, &pusher));
    EXPECT_FALSE(CMoreSettings::LargeHotelImages(m_app));
    EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"Giata800pxImages", -1), 0);
    EXPECT_EQ(OptionOf(pusher, L"SID_SettingBit2"), std::to_wstring(m_app.Switches().m_dwSwitches2));

    ASSERT_TRUE(CMoreSettings::SaveLargeHotelImages(m_app, true, &pusher));
    EXPECT_TRUE(CMoreSettings::LargeHotelImages(m_app));
    // The profile holds the switch's bit value, 0x200000, and not 1, while the session receives
    // the complete second switch word.
    EXPECT_EQ(CProfile::Instance().GetInt(Section(), L"Giata800pxImages", -1), 0x200000);
    EXPECT_EQ(OptionOf(pusher, L"SID_SettingBit2"), std::to_wstring(m_app.Switches().m_dwSwitches2));
    EXPECT_EQ(pusher.Options().size(), 1u) << "the second save replaces the value";
}

// ---------------------------------------------------------------- a profile that refuses

// Another program's trigger makes the database refuse the user's values, as a full disk or a lost
// permission would: every page's save reports it, so the page tells the agent and the sheet
// stays open.
TEST_F(SettingsPagesTest, EverySaveReportsAProfileThatRefusesTheUsersValues)
{
    // The login comes before the trigger is installed, so the agent and the current settings are
    // in place and just the saves meet the refusal.
    Login(0, 0, 0x20);
    sqlite3* db = nullptr;
    // A second connection to the file that the profile has open. A trigger is part of the database
    // schema, so it stays in force for the profile's connection after this one is closed.
    ASSERT_EQ(sqlite3_open((m_home.Root() / "profile.sqlite").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite's LIKE ignores case for ASCII letters, so 'users%' matches the sections that start
    // with "USERS\". RAISE(ABORT) makes the insert fail with an error; inserts into other sections
    // still go through.
    EXPECT_EQ(sqlite3_exec(db,
                  "CREATE TRIGGER refuse_users BEFORE INSERT ON profile_values WHEN NEW.section LIKE 'users%' "
                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;",
                  nullptr, nullptr, &error),
        SQLITE_OK)
        << (error != nullptr ? error : "");
    // SQLite allocates the message, so it must be released with sqlite3_free, which ignores a null
    // pointer. This has to follow the check above, which still prints the text.
    sqlite3_free(error);
    sqlite3_close(db);

    const CString user = m_app.Agent().m_strUserName;
    const CCrsSettings crs = CCrsSettings::FromApp(m_app);
    // The saves are held as functions so that each runs inside the loop below and a failure names
    // its page. They capture by reference, which is sound because the locals they use outlive the
    // array.
    const std::pair<const char*, std::function<bool()>> saves[] = {
        {"reservation systems",
            [&] { return CCrsSettings::Apply(m_app, crs.Compose(crs.Rows(), CCrsSettings::kExportIris), nullptr); }},
        {"frequent search criteria", [&] { return CDefaultSearchSettings::FromApp(m_app).Save(m_app); }},
        {"double click", [&] { return CDoubleClickSettings::Save(m_app, CDoubleClickSettings::MultiVacancy); }},
        {"scheduled flights", [&] { return CScheduledAirSettings{}.Save(user); }},
        {"further settings", [&] { return CMoreSettings::SaveLargeHotelImages(m_app, true, nullptr); }},
    };
    for (const auto& [page, save] : saves)
        EXPECT_FALSE(save()) << page;
}

// ---------------------------------------------------------------- operator sets

CTourOperatorEntry Operator(const wchar_t* code, const wchar_t* name, int sets = 0)
{
    CTourOperatorEntry entry;
    entry.strCode = code;
    entry.strName = name;
    entry.nSetBits = sets;
    return entry;
}

TEST(OperatorSetSaveTest, OperatorsOfBothTravelTypesAreUnitedByCodeOnceFromTheHotelList)
{
    // The names tell which list an entry was taken from, since the codes alone could not show it
    // for FTI, which is in both.
    const std::vector<CTourOperatorEntry> hotelOnly = {
        Operator(L"ALL", L"Hotel ALL", 1), Operator(L"FTI", L"Hotel FTI", 2), Operator(L"TUI", L"Hotel TUI", 4)};
    const std::vector<CTourOperatorEntry> package = {
        Operator(L"AL", L"Package AL"), Operator(L"FTI", L"Package FTI"), Operator(L"XYZ", L"Package XYZ")};
    std::vector<std::wstring> united;
    for (const CTourOperatorEntry& entry : COperatorSetSave::UniteOperators(hotelOnly, package))
        united.push_back(entry.strName.Std());
    // The result is ordered by code: AL, ALL, FTI, TUI, XYZ. For the shared FTI the hotel entry is
    // kept, and the package list adds just AL and XYZ.
    EXPECT_EQ(
        united, (std::vector<std::wstring>{L"Package AL", L"Hotel ALL", L"Hotel FTI", L"Hotel TUI", L"Package XYZ"}))
        << "a prefix sorts first; FTI is listed once";
    EXPECT_TRUE(COperatorSetSave::UniteOperators({}, {}).empty());
}

TEST(OperatorSetSaveTest, TheQueryListsEveryOperatorWithItsBitsAndTheOwnerOfTheSets)
{
    // The operator without a code is left out, and the others keep the order they came in. Only
    // the ampersand inside the code is encoded; the separators between code, bits and operators
    // are sent as they are.
    const std::vector<CTourOperatorEntry> entries = {
        Operator(L"TUI", L"", 5), Operator(L"", L"no code", 1), Operator(L"FTI", L"", 0), Operator(L"A&B", L"", 2)};
    EXPECT_EQ(COperatorSetSave::BuildQuery(entries, false, L"S1"),
        CString(L"?action=save_sets&for=office&sets=TUI;5|FTI;0|A%26B;2&SID=S1"))
        << "an operator in no set is sent with 0; a code cannot add a parameter";
    // The flag selects the owner of the sets: true sends "agency", false "office".
    EXPECT_EQ(COperatorSetSave::BuildQuery({Operator(L"TUI", L"", 1)}, true, L"S1"),
        CString(L"?action=save_sets&for=agency&sets=TUI;1&SID=S1"));
}

TEST(OperatorSetSaveTest, TheAnswerIsSavedOnlyOnOk)
{
    using EOutcome = COperatorSetSave::EOutcome;
    // Surrounding white space is ignored, so a line break after OK does no harm and blanks alone
    // count as empty. The rest must match exactly: OKAY begins with OK but is not taken as
    // success.
    const std::pair<const char*, EOutcome> cases[] = {
        {"OK", EOutcome::Saved},
        {"OK\r\n", EOutcome::Saved},
        {"ERROR:0002#Ungueltiger Eintrag", EOutcome::Refused},
        {"", EOutcome::Empty},
        {" \n", EOutcome::Empty},
        {"<html>gateway</html>", EOutcome::Unreadable},
        {"OKAY", EOutcome::Unreadable},
    };
    for (const auto& [answer, outcome] : cases)
        EXPECT_EQ(COperatorSetSave::ReadAnswer(answer).outcome, outcome) << answer;
    // The detail keeps the server's whole answer, prefix and number included.
    EXPECT_EQ(COperatorSetSave::ReadAnswer("ERROR:0002#kaputt").detail, CString(L"ERROR:0002#kaputt"));
}

}  // namespace
