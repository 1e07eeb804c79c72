/*
 * Checks how the main menu is planned from an account, how its commands are enabled and checked
 * later, and which addresses its help pages open. The planning tests fill an account, hand it with
 * a text loader to PlanMainMenu and compare the resulting command ids in order, where 0 marks the
 * break between groups. The update tests ask MainMenuItemUpdate about one command and a state, and
 * get an empty result for a command it has no rule for. The page tests share a URL directory and
 * compare complete addresses against its base entries. Stored logins and languages use
 * neighbouring id ranges, 10500 to 10509 and from 10510 on, which both the plan and the update
 * rules depend on.
 */
#include "application/MainMenuPlan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "application/ApplicationStringIds.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"

namespace {

namespace Cmd = MainMenuCommand;

// Every text "#<id>", so that a test sees which string an entry took.
CString NumberedText(UINT id)
{
    // The text is never empty, so no entry drops out of a plan for want of one.
    CString text;
    text.Format(L"#%u", id);
    return text;
}

// Reduces entries to their ids, keeping order and the zeros between groups, so a moved entry fails
// a comparison just as a lost one does.
std::vector<UINT> Commands(const std::vector<SMenuEntry>& entries)
{
    std::vector<UINT> commands;
    for (const SMenuEntry& entry : entries)
        commands.push_back(entry.command);
    return commands;
}

SMainMenuAccount Account(const wchar_t* market, const wchar_t* languageKey = L"LANG_GERMAN")
{
    // Switches, features and the other fields keep the defaults of the struct; tests that expect a
    // bare menu rely on these being off.
    SMainMenuAccount account;
    account.market = market;
    account.languageKey = languageKey;
    return account;
}

struct SHelpCase
{
    const char* name;
    const wchar_t* market;
    const wchar_t* languageKey;
    // The expected ids in menu order, including the 0 before the about entry.
    std::vector<UINT> help;
};

TEST(MainMenuPlanTest, HelpMenuFollowsTheMarketAndTheLanguage)
{
    // The system status goes with the German language: the US row gets it although that market
    // brings no other help entry, and CH in French does not. Being in the plan does not make it
    // usable, since the update rule greys it outside DE. The break before the about entry stays
    // even when nothing precedes it.
    const std::vector<SHelpCase> cases = {
        {"FR: manual and hotline", L"FR", L"LANG_FRENCH", {Cmd::Manual, Cmd::Hotline, 0, Cmd::About}},
        {"GB: manual and hotline", L"GB", L"LANG_ENGLISH", {Cmd::Manual, Cmd::Hotline, 0, Cmd::About}},
        {"PL: manual and hotline", L"PL", L"LANG_POLISH", {Cmd::Manual, Cmd::Hotline, 0, Cmd::About}},
        {"DE German: the 0x3D set and the system status", L"DE", L"LANG_GERMAN",
            {Cmd::Manual, Cmd::Faq, Cmd::Hotline, Cmd::RemoteSupport, Cmd::SystemStatus, Cmd::CheckForUpdates, 0,
                Cmd::About}},
        {"AT English: the 0x3D set without the system status", L"AT", L"LANG_ENGLISH",
            {Cmd::Manual, Cmd::Faq, Cmd::Hotline, Cmd::RemoteSupport, Cmd::CheckForUpdates, 0, Cmd::About}},
        {"CH", L"CH", L"LANG_FRENCH",
            {Cmd::Manual, Cmd::Faq, Cmd::Hotline, Cmd::RemoteSupport, Cmd::CheckForUpdates, 0, Cmd::About}},
        {"the old market name UK gets nothing", L"UK", L"LANG_ENGLISH", {0, Cmd::About}},
        {"NL: only the about entry", L"NL", L"LANG_DUTCH", {0, Cmd::About}},
        {"German outside the markets: system status", L"US", L"LANG_GERMAN", {Cmd::SystemStatus, 0, Cmd::About}},
    };
    for (const SHelpCase& c : cases) {
        const SMainMenuPlan plan = PlanMainMenu(Account(c.market, c.languageKey), NumberedText);
        EXPECT_EQ(Commands(plan.help), c.help) << c.name;
    }
}

TEST(MainMenuPlanTest, HelpEntriesTakeTheirTexts)
{
    const SMainMenuPlan plan = PlanMainMenu(Account(L"DE"), NumberedText);
    // Stops the test before the fixed indexes below could read past the end. The eight entries are
    // six commands, the break at index 6 and the about entry at 7.
    ASSERT_EQ(plan.help.size(), 8u);
    EXPECT_EQ(plan.help[0].text, NumberedText(IDS_MENU_MANUAL));
    EXPECT_EQ(plan.help[4].text, NumberedText(IDS_LOGIN_SYSTEM_STATUS));
    EXPECT_EQ(plan.help[7].text, NumberedText(IDS_MENU_ABOUT));
}

TEST(MainMenuPlanTest, EntriesWithoutTextAreLeftOut)
{
    const std::set<UINT> missing = {IDS_MENU_REMOTE_SUPPORT, IDS_MENU_FULL_HITS, IDS_LANGUAGE_POLISH};
    // An empty text is how the loader reports a missing string.
    auto loader = [&](UINT id) { return missing.count(id) ? CString() : NumberedText(id); };
    SMainMenuAccount account = Account(L"DE");
    // This bit offers all languages. Without it Polish would be absent on a German account anyway,
    // and its missing text would prove nothing.
    account.switches = 0x10000;
    const SMainMenuPlan plan = PlanMainMenu(account, loader);
    const std::vector<UINT> help = Commands(plan.help);
    const std::vector<UINT> extras = Commands(plan.extras);
    const std::vector<UINT> languages = Commands(plan.languages);
    EXPECT_EQ(std::count(help.begin(), help.end(), Cmd::RemoteSupport), 0);
    EXPECT_EQ(std::count(extras.begin(), extras.end(), Cmd::FullHitsOnly), 0);
    // 10513, the Polish entry, is skipped and Dutch keeps 10514: the ids are fixed and do not
    // close up.
    EXPECT_EQ(languages, (std::vector<UINT>{10510, 10511, 10512, 10514}));
}

struct SModulesCase
{
    const char* name;
    const wchar_t* market;
    DWORD switches;
    DWORD switches2;
    DWORD features;
    DWORD bookingSystems;
    bool maskOperators;
    // The expected ids in menu order; an empty list means the menu has no modules at all.
    std::vector<UINT> modules;
};

TEST(MainMenuPlanTest, ModulesFollowTheAccount)
{
    // The FR and GB rows have the same account data, so their difference comes from the market
    // alone. The first row gets the booking mask without mask operators, the fourth through these
    // operators with no bit set: either way is enough.
    const std::vector<SModulesCase> cases = {
        {"DE with everything", L"DE", 0x400000, 0, 0x400, 0x40, false,
            {Cmd::CarRental, Cmd::BookingMask, Cmd::AdminTool}},
        {"FR never has Modules", L"FR", 0x400000, 0x1000, 0x400, 0x40, true, {}},
        {"GB: no booking mask", L"GB", 0x400000, 0x1000, 0x400, 0x40, true, {Cmd::CarRental, Cmd::AdminTool}},
        {"mask operators alone offer the mask", L"DE", 0, 0, 0, 0, true, {Cmd::BookingMask}},
        {"nothing offered: no Modules", L"DE", 0, 0, 0, 0, false, {}},
    };
    for (const SModulesCase& c : cases) {
        SMainMenuAccount account = Account(c.market);
        account.switches = c.switches;
        account.switches2 = c.switches2;
        account.features = c.features;
        account.bookingSystems = c.bookingSystems;
        account.hasMaskTourOperators = c.maskOperators;
        EXPECT_EQ(Commands(PlanMainMenu(account, NumberedText).modules), c.modules) << c.name;
    }
}

TEST(MainMenuPlanTest, ExtrasCarryTheBookedOutFiltersOnlyWithTheirFeature)
{
    SMainMenuAccount account = Account(L"DE");
    SMainMenuPlan plan = PlanMainMenu(account, NumberedText);
    // The flag must agree with the list: it is false while the list ends at the entry for all
    // booked-out offers, and true once the separate filters follow it.
    EXPECT_FALSE(plan.bookedOutEntries);
    EXPECT_EQ(Commands(plan.extras), (std::vector<UINT>{Cmd::FullHitsOnly, 0, Cmd::AllBookedOut}));

    // These four settings are changed together, so the long list below shows their joint effect
    // and not which setting brings which entry.
    account.features = 0x100000;
    account.features2 = 0x10000;
    account.hasDeskDestinationUsers = true;
    account.agvHandling = 2;
    plan = PlanMainMenu(account, NumberedText);
    EXPECT_TRUE(plan.bookedOutEntries);
    EXPECT_EQ(Commands(plan.extras),
        (std::vector<UINT>{Cmd::SpectraneExchange, Cmd::ClearAttributeCache, Cmd::FullHitsOnly, 0, Cmd::AllBookedOut,
            Cmd::BookedOutFlights, Cmd::BookedOutHotels, Cmd::NoBookedOut, 0, Cmd::AgencyAdministration}));

    account.market = L"FR";
    // With nothing but the market changed, the former second entry has moved to the front.
    EXPECT_EQ(Commands(PlanMainMenu(account, NumberedText).extras).front(), Cmd::ClearAttributeCache)
        << "no Spectrane exchange in France";
}

TEST(MainMenuPlanTest, FurtherLanguagesOnlyWithTheirSwitches)
{
    // In id order these are German, English, French, Polish and Dutch.
    const std::vector<UINT> all = {10510, 10511, 10512, 10513, 10514};
    struct SCase
    {
        DWORD switches;
        DWORD features;
        std::vector<UINT> languages;
    };
    // Any one of three bits opens the full list, two of them in the switches and one in the
    // features. The last row sets other bits in both fields and must stay with German.
    const std::vector<SCase> cases = {
        {0, 0, {10510}},
        {0x10000, 0, all},   // showlanguagemenu=1
        {0x200000, 0, all},  // development servers
        {0, 0x2, all},
        {0x1000000, 0x4, {10510}},
    };
    for (const SCase& c : cases) {
        SMainMenuAccount account = Account(L"DE");
        account.switches = c.switches;
        account.features = c.features;
        EXPECT_EQ(Commands(PlanMainMenu(account, NumberedText).languages), c.languages)
            << std::hex << c.switches << " " << c.features;
    }
}

TEST(MainMenuPlanTest, TheLanguageInUseAndTheMarketsLanguageAreAlwaysOffered)
{
    struct SCase
    {
        const char* name;
        const wchar_t* market;
        const wchar_t* languageKey;
        std::vector<UINT> languages;
    };
    // German, 10510, is in each list, joined by the language of the market and the one in use.
    // Where these coincide the entry comes once, as with 10513 for Polish in PL. The second row is
    // the reason for the market's part: after switching to German the agent still needs a way
    // back.
    const std::vector<SCase> cases = {
        {"a Polish agent in Polish", L"PL", L"LANG_POLISH", {10510, 10513}},
        {"the Polish agent after the switch to German can switch back", L"PL", L"LANG_GERMAN", {10510, 10513}},
        {"a German agent on an English desktop", L"DE", L"LANG_ENGLISH", {10510, 10511}},
        {"French market", L"FR", L"LANG_FRENCH", {10510, 10512}},
        {"British market in German", L"GB", L"LANG_GERMAN", {10510, 10511}},
        {"a market without a language of its own", L"NL", L"LANG_DUTCH", {10510, 10514}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Commands(PlanMainMenu(Account(c.market, c.languageKey), NumberedText).languages), c.languages)
            << c.name;
}

TEST(MainMenuPlanTest, LoginEntriesShowBlanksAndStopBeforeTheLanguageIds)
{
    SMainMenuAccount account = Account(L"DE");
    // Eleven names are one too many: ids count up from 10500, so index 10 would give 10510, the id
    // of German.
    for (int i = 0; i < 11; ++i)
        account.loginCustomerNames.push_back(i == 0 ? CString(L"Reisen+am+Meer") : CString(L"Kunde"));
    const SMainMenuPlan plan = PlanMainMenu(account, NumberedText);
    ASSERT_EQ(plan.loginEntries.size(), 10u) << "an eleventh entry would take the id of the first language";
    // The stored name has plus signs for blanks, and the menu shows blanks.
    EXPECT_EQ(plan.loginEntries.front(), (SMenuEntry{10500, L"Reisen am Meer"}));
    EXPECT_EQ(plan.loginEntries.back().command, 10509u);
}

TEST(MainMenuPlanTest, ShowBookingStaysOnlyWithItsFeature)
{
    SMainMenuAccount account = Account(L"DE");
    EXPECT_FALSE(PlanMainMenu(account, NumberedText).keepShowBooking);
    // One bit is added to the same account, so nothing else can explain the change.
    account.features = 0x8;
    EXPECT_TRUE(PlanMainMenu(account, NumberedText).keepShowBooking);
}

// ---- update rules

struct SUpdateCase
{
    const char* name;
    UINT command;
    SMenuUpdateState state;
    bool enable;
    // Empty means the rule says nothing about the check mark; false means the mark is explicitly
    // taken off.
    std::optional<bool> check;
};

TEST(MainMenuItemUpdateTest, RulesOfTheCommands)
{
    SMenuUpdateState loggedIn;
    loggedIn.sessionKid = 4711;
    // The position in this list gives the menu id: 4711 is at index 1, hence 10501. With two
    // entries, 10505 points past the end and must be handled without a match.
    loggedIn.loginKids = {815, 4711};
    loggedIn.languageKey = L"LANG_FRENCH";

    // The state is taken by value, so each row changes its own copy and the shared one stays as
    // set up above.
    auto with = [](SMenuUpdateState state, auto change) {
        change(state);
        return state;
    };
    // A checked login or language is also greyed, since choosing it again would change nothing.
    // For VizeDiv, checked exclusive offers remove a mark that is set, while travel type 652 and
    // the exclusive switch bit grey the entry and leave the mark unmentioned.
    const std::vector<SUpdateCase> cases = {
        {"the stored login of the session is checked and greyed", 10501, loggedIn, false, true},
        {"another stored login is not", 10500, loggedIn, true, false},
        {"an id past the list is not", 10505, loggedIn, true, false},
        {"the current language is checked and greyed", 10512, loggedIn, false, true},
        {"another language is not", 10510, loggedIn, true, false},
        {"system status only in DE", Cmd::SystemStatus, with(loggedIn, [](auto& s) { s.market = L"AT"; }), false,
            std::nullopt},
        {"system status in DE", Cmd::SystemStatus, with(loggedIn, [](auto& s) { s.market = L"DE"; }), true,
            std::nullopt},
        {"booking mask without a splitter", Cmd::BookingMask, loggedIn, false, std::nullopt},
        {"booking mask in web mask mode", Cmd::BookingMask,
            with(loggedIn, [](auto& s) { s.webBookingMaskMode = true; }), true, std::nullopt},
        {"admin tool without ids", Cmd::AdminTool, loggedIn, false, std::nullopt},
        {"exclusive follows its switch", Cmd::ExclusiveOnly, with(loggedIn, [](auto& s) { s.switches = 0x800000; }),
            true, true},
        {"full hits follow their switch", Cmd::FullHitsOnly, loggedIn, true, false},
        {"VizeDiv off for flight-only", Cmd::VizeDiv, with(loggedIn, [](auto& s) { s.travelTypeCode = 652; }), false,
            std::nullopt},
        {"VizeDiv keeps its mark", Cmd::VizeDiv,
            with(loggedIn, [](auto& s) { s.travelTypeCode = 650, s.vizeDivChecked = true; }), true, std::nullopt},
        {"VizeDiv loses its mark and is greyed under exclusive offers", Cmd::VizeDiv,
            with(loggedIn, [](auto& s) { s.vizeDivChecked = true, s.exclusiveChecked = true; }), false, false},
        {"VizeDiv is greyed while the exclusive switch is on", Cmd::VizeDiv,
            with(loggedIn, [](auto& s) { s.switches = 0x800000; }), false, std::nullopt},
    };
    for (const SUpdateCase& c : cases) {
        const std::optional<SMenuItemUpdate> update = MainMenuItemUpdate(c.command, c.state);
        // The result is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(update.has_value()) << c.name;
        EXPECT_EQ(update->enable, c.enable) << c.name;
        EXPECT_EQ(update->check, c.check) << c.name;
    }
    EXPECT_FALSE(MainMenuItemUpdate(Cmd::CloseCustomer, loggedIn)) << "the frame decides on the close command";
}

TEST(MainMenuItemUpdateTest, CommandsWithTheirOwnWindowsAreNeverGreyedBySwitches)
{
    SMenuUpdateState state;
    state.market = L"DE";
    // With all bits on, a rule that greys one of these commands because of a switch would show.
    // Having no rule passes as well; a rule must enable the command and carry no tip.
    state.switches = 0xFFFFFFFF;
    for (UINT works : {Cmd::Faq, Cmd::About, Cmd::Settings, Cmd::SpectraneExchange}) {
        const std::optional<SMenuItemUpdate> built = MainMenuItemUpdate(works, state);
        EXPECT_TRUE(!built.has_value() || (built->enable && built->tipId == 0u)) << "a command that works: " << works;
    }
}

TEST(MainMenuItemUpdateTest, VizeDivCannotBeCheckedUnderExclusiveOffers)
{
    // The result is true just when both arguments are false: a mark that is set comes off, and
    // under exclusive offers none can be put on.
    EXPECT_TRUE(ToggleVizeDiv(false, false));
    EXPECT_FALSE(ToggleVizeDiv(true, false));
    EXPECT_FALSE(ToggleVizeDiv(false, true));
    EXPECT_FALSE(ToggleVizeDiv(true, true));
}

TEST(MainMenuItemUpdateTest, ExclusiveToggleFlipsTheSwitchAndNamesTheState)
{
    struct SCase
    {
        DWORD before;
        DWORD after;
        bool checked;
        CString status;
    };
    // The toggle flips 0x800000 and keeps the other bits: 0x200000 becomes 0xA00000 and back. That
    // kept bit also selects the internal wording. Switching off writes a blank, not an empty text,
    // and in the internal case puts the blank before the name.
    const std::vector<SCase> cases = {
        {0x1, 0x800001, true, NumberedText(IDS_STATUS_EXCLUSIVE)},
        {0x800001, 0x1, false, L" "},
        {0x200000, 0xA00000, true, NumberedText(IDS_STATUS_INTERNAL_EXCLUSIVE)},
        {0xA00000, 0x200000, false, L" " + NumberedText(IDS_STATUS_INTERNAL)},
    };
    for (const SCase& c : cases) {
        const SExclusiveToggle toggle = ToggleExclusiveOffers(c.before, NumberedText);
        EXPECT_EQ(toggle.switches, c.after);
        EXPECT_EQ(toggle.checked, c.checked);
        EXPECT_EQ(toggle.profileValue, c.checked ? 1 : 0);
        EXPECT_EQ(toggle.statusText, c.status);
    }
}

// ---- pages

class MenuPagesTest : public ::testing::Test
{
protected:
    SMenuPageContext Context(const wchar_t* market, const wchar_t* languageKey) const
    {
        SMenuPageContext context;
        context.market = market;
        context.languageKey = languageKey;
        // The blank and the ampersand make missing encoding visible: this must arrive as
        // s1d%2042%26x. The agency name below serves the same purpose.
        context.sessionId = L"s1d 42&x";
        context.version = L"5.5.9.1937";
        context.agencyName = L"SONNE & MEER";
        context.polishManual = L"https://docs.example/pl.pdf";
        context.englishHelp = L"https://docs.example/en.pdf";
        context.agencyAdministrationServer = L"https://secure.example";
        return context;
    }
    CString Entry(int id, const SMenuPageContext& context) const
    {
        // Asks the same directory as the code under test, so the tests pin what is appended to a
        // base address and not the address itself.
        CString url;
        m_directory.GetUrl(id, url, context.market, context.languageKey);
        return url;
    }

    // Members are built in the order of declaration, so the temporary home is in place before the
    // directory and outlives it.
    vel::test::TempHome m_home;
    CUrlDirectory m_directory{true, CString(), CUrlDirectory::Hosts()};
};

TEST_F(MenuPagesTest, FaqAndSupportPagesCarryTheSessionEncoded)
{
    for (const wchar_t* market : {L"DE", L"FR", L"GB", L"PL", L"NL"}) {
        const SMenuPageContext context = Context(market, L"LANG_GERMAN");
        // If the base were empty, both sides of the next comparison could be the bare query and
        // still match.
        ASSERT_FALSE(Entry(URLID_PAGES_INFO, context).IsEmpty());
        EXPECT_EQ(FaqPageUrl(m_directory, context),
            Entry(URLID_PAGES_INFO, context) + L"?view=faq&SID=s1d%2042%26x&AppTyp=VR");
        EXPECT_EQ(SupportPageUrl(m_directory, context),
            Entry(URLID_PAGES_FORWARD, context) + L"?target=StrgSupport&App=Velmora&SID=s1d%2042%26x");
    }
}

TEST_F(MenuPagesTest, ManualPageDependsOnTheMarket)
{
    // The market in small letters must find the same manual as PL does.
    EXPECT_EQ(ManualPageUrl(m_directory, Context(L"pl", L"LANG_POLISH")), L"https://docs.example/pl.pdf");
    EXPECT_EQ(ManualPageUrl(m_directory, Context(L"PL", L"LANG_POLISH")), L"https://docs.example/pl.pdf");
    EXPECT_EQ(ManualPageUrl(m_directory, Context(L"GB", L"LANG_ENGLISH")), L"https://docs.example/en.pdf");
    const SMenuPageContext france = Context(L"FR", L"LANG_FRENCH");
    // The French manual is a fixed path on its own base entry and carries no session, version or
    // agency.
    EXPECT_EQ(ManualPageUrl(m_directory, france), Entry(URLID_TAQ, france) + L"/taq-france/help/faq.seam");
    for (const wchar_t* market : {L"DE", L"AT", L"NL"}) {
        const SMenuPageContext context = Context(market, L"LANG_GERMAN");
        // The general case sends the version, session and agency name; blanks go out as %20, not
        // as a plus.
        EXPECT_EQ(ManualPageUrl(m_directory, context),
            Entry(URLID_PAGES_FORWARD, context) +
                L"?VERSION=5.5.9.1937&SID=s1d%2042%26x&agent=SONNE%20%26%20MEER&target=vrhelp&AppType=VR")
            << WideToUtf8(market);
    }
}

// The server comes from the context, not from the directory. The language code is no shortened
// key: LANG_GERMAN gives de and LANG_DUTCH gives nl.
TEST_F(MenuPagesTest, AgencyAdministrationNamesLanguageAndMarket)
{
    EXPECT_EQ(AgencyAdministrationUrl(Context(L"DE", L"LANG_GERMAN")),
        L"https://secure.example/agenturen/?lang=de&country=DE");
    EXPECT_EQ(AgencyAdministrationUrl(Context(L"PL", L"LANG_POLISH")),
        L"https://secure.example/agenturen/?lang=pl&country=PL");
    EXPECT_EQ(AgencyAdministrationUrl(Context(L"NL", L"LANG_DUTCH")),
        L"https://secure.example/agenturen/?lang=nl&country=NL");
}

}  // namespace
