/*
 * Works out what the main menu shows as plain data, apart from any window. MainMenuAccountOf
 * copies what is needed from the application object, its session and the login list; PlanMainMenu
 * turns that record into entry lists, taking the texts from a replaceable loader. Separately,
 * MainMenuItemUpdate answers from a state record how one command is to be enabled and checked.
 * Languages are tied together only by their position: the keys, the menu texts, the two-letter
 * codes and the command ids share one order. The remaining functions compute toggles and build
 * page addresses from a context record.
 */
#include "application/MainMenuPlan.h"
#include "common/SwitchBits.h"

#include <string>

#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "common/TextHelpers.h"
#include "application/OfferViewApp.h"
#include "application/PostLoginPlan.h"
#include "net/LoginList.h"
#include "net/SessionIdParameter.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

namespace Cmd = MainMenuCommand;

constexpr DWORD BookingSystemMask = 0x40;
constexpr int TravelTypeCodeFlightOnly = 652;

bool IsDachMarket(const CString& market)
{
    return market == L"DE" || market == L"AT" || market == L"CH";
}

// Appends the entry when its text is not empty: a table without the text shows no entry.
void AddEntry(std::vector<SMenuEntry>& menu, UINT command, UINT stringId, const MenuTextLoader& loadText)
{
    CString text = loadText(stringId);
    if (!text.IsEmpty())
        menu.push_back({command, text});
}

// Nothing is checked here, unlike in AddEntry: a separator stands even when the entries beside it
// were dropped for want of a text.
void AddSeparator(std::vector<SMenuEntry>& menu)
{
    menu.push_back({0, {}});
}

// The command id carries only the position in the stored list, so loginCustomerNames and
// SMenuUpdateState::loginKids must be in the same order. With twelve stored logins the first ten
// get 10500 to 10509 and the last two are left out.
std::vector<SMenuEntry> PlanLoginEntries(const SMainMenuAccount& account)
{
    std::vector<SMenuEntry> entries;
    // Only ten ids lie before the language commands; a further stored login gets no entry.
    const int count = std::min<int>(static_cast<int>(account.loginCustomerNames.size()), Cmd::MaxLoginEntries);
    for (int i = 0; i < count; ++i) {
        CString name = account.loginCustomerNames[static_cast<std::size_t>(i)];
        // A plus sign in a stored name is shown as a space, so "Nord+Reisen" appears as "Nord
        // Reisen". Only the local copy changes.
        name.Replace(L'+', L' ');
        entries.push_back({Cmd::FirstLogin + static_cast<UINT>(i), EscapeMnemonics(name)});
    }
    return entries;
}

std::vector<SMenuEntry> PlanModules(const SMainMenuAccount& account, const MenuTextLoader& loadText)
{
    std::vector<SMenuEntry> modules;
    // This market gets an empty list whatever its switches say, and an empty list means no Modules
    // menu.
    if (account.market == L"FR")
        return modules;
    if (account.switches & Switch0::CarRental)
        AddEntry(modules, Cmd::CarRental, IDS_MENU_CAR_RENTAL, loadText);
    // Either source is enough: booking systems 0x41 contain the mask bit and 0x21 do not, but then
    // mask tour operators still count. The switch tested next suppresses the entry in both cases.
    const bool maskSystems = (account.bookingSystems & BookingSystemMask) != 0 || account.hasMaskTourOperators;
    if (maskSystems && !(account.switches2 & Switch1::MarketFranceOrUk))
        AddEntry(modules, Cmd::BookingMask, IDS_MENU_BOOKING_MASK, loadText);
    if (account.features & Feature0::AdminTool)
        AddEntry(modules, Cmd::AdminTool, IDS_MENU_ADMIN_TOOL, loadText);
    return modules;
}

std::vector<SMenuEntry> PlanExtras(const SMainMenuAccount& account, const MenuTextLoader& loadText)
{
    std::vector<SMenuEntry> extras;
    if (account.hasDeskDestinationUsers && account.market != L"FR")
        AddEntry(extras, Cmd::SpectraneExchange, IDS_MENU_SPECTRANE, loadText);
    if (account.features2 & Feature1::AttributeCache)
        AddEntry(extras, Cmd::ClearAttributeCache, IDS_MENU_ATTRIBUTE_CACHE, loadText);
    AddEntry(extras, Cmd::FullHitsOnly, IDS_MENU_FULL_HITS, loadText);
    AddSeparator(extras);
    AddEntry(extras, Cmd::AllBookedOut, IDS_MENU_ALL_BOOKED_OUT, loadText);
    // PlanMainMenu derives bookedOutEntries from this same feature bit; the two tests must stay
    // alike, or the plan would announce filters that are not among the extras.
    if (account.features & Feature0::BookedOutFilters) {
        AddEntry(extras, Cmd::BookedOutFlights, IDS_MENU_BOOKED_OUT_FLIGHTS, loadText);
        AddEntry(extras, Cmd::BookedOutHotels, IDS_MENU_BOOKED_OUT_HOTELS, loadText);
        AddEntry(extras, Cmd::NoBookedOut, IDS_MENU_NO_BOOKED_OUT, loadText);
    }
    // The separator is tied to the agency entry, so an account without agency handling gets no
    // line at the end of the menu.
    if (account.agvHandling != 0) {
        AddSeparator(extras);
        AddEntry(extras, Cmd::AgencyAdministration, IDS_MENU_AGENCY_ADMINISTRATION, loadText);
    }
    return extras;
}

// The language the agent works in and the one the market starts in are always offered beside
// German: the entry in use shows which it is, and a switch away from either can be undone.
bool AlwaysOffered(const SMainMenuAccount& account, UINT index)
{
    // Index 0 is German. The index must be below the number of language keys, as the access is
    // unchecked; PlanLanguages keeps to this because its text table has as many rows as there are
    // keys.
    return index == 0 || MainMenuLanguageKeys()[index] == account.languageKey ||
        static_cast<int>(index) == LanguageIndexForMarket(account.market);
}

std::vector<SMenuEntry> PlanLanguages(const SMainMenuAccount& account, const MenuTextLoader& loadText)
{
    // Same order as MainMenuLanguageKeys, because i picks the text, the key and the command id
    // alike: Polish is row 3 and becomes command 10513.
    static constexpr UINT names[] = {
        IDS_LANGUAGE_GERMAN, IDS_LANGUAGE_ENGLISH, IDS_LANGUAGE_FRENCH, IDS_LANGUAGE_POLISH, IDS_LANGUAGE_DUTCH};
    // Any one of the three bits opens the full list. Without them, an agent working in English in
    // a market that starts in French is offered German, English and French.
    const bool all = (account.switches & (Switch0::FullLanguageMenu | Switch0::DevelopmentServers)) != 0 ||
        (account.features & Feature0::AllLanguages) != 0;
    std::vector<SMenuEntry> languages;
    for (UINT i = 0; i < std::size(names); ++i) {
        if (all || AlwaysOffered(account, i))
            AddEntry(languages, Cmd::FirstLanguage + i, names[i], loadText);
    }
    return languages;
}

std::vector<SMenuEntry> PlanHelp(const SMainMenuAccount& account, const MenuTextLoader& loadText)
{
    const DWORD flags = MainMenuHelpFlags(account.market);
    std::vector<SMenuEntry> help;
    if (flags & 0x1)
        AddEntry(help, Cmd::Manual, IDS_MENU_MANUAL, loadText);
    if (flags & 0x4)
        AddEntry(help, Cmd::Faq, IDS_MENU_FAQ, loadText);
    if (flags & 0x8)
        AddEntry(help, Cmd::Hotline, IDS_MENU_HOTLINE, loadText);
    if (flags & 0x10)
        AddEntry(help, Cmd::RemoteSupport, IDS_MENU_REMOTE_SUPPORT, loadText);
    // The entry depends on the language while its enabling depends on the market
    // (MainMenuItemUpdate): a German-language account in AT sees it greyed.
    if (account.languageKey == L"LANG_GERMAN")
        AddEntry(help, Cmd::SystemStatus, IDS_LOGIN_SYSTEM_STATUS, loadText);
    if (flags & 0x20)
        AddEntry(help, Cmd::CheckForUpdates, IDS_MENU_CHECK_UPDATES, loadText);
    // Added whatever the flags are, so a market without help flags still gets this separator and
    // the About entry.
    AddSeparator(help);
    AddEntry(help, Cmd::About, IDS_MENU_ABOUT, loadText);
    return help;
}

// The two-letter code of a language key, lower case ("de", "en", ...); empty for other keys.
CString LanguageCode(const CString& languageKey)
{
    // Runs parallel to MainMenuLanguageKeys. The loop counts the keys and indexes this array, so a
    // key added there without a code here would be read past the end.
    static constexpr const wchar_t* codes[] = {L"de", L"en", L"fr", L"pl", L"nl"};
    const std::vector<CString>& keys = MainMenuLanguageKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == languageKey)
            return codes[i];
    }
    return {};
}

// Turns a failed lookup into an empty text, whatever GetUrl left in its output. Callers must test
// for empty before appending, or they would hand out a bare query string without a host.
CString DirectoryUrl(const CUrlDirectory& directory, int id, const SMenuPageContext& context)
{
    CString url;
    if (!directory.GetUrl(id, url, context.market, context.languageKey))
        return {};
    return url;
}

}  // namespace

const std::vector<CString>& MainMenuLanguageKeys()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A position here is also the offset from FirstLanguage; reordering the keys changes
    // what the commands mean.
    static const std::vector<CString> keys = {
        L"LANG_GERMAN", L"LANG_ENGLISH", L"LANG_FRENCH", L"LANG_POLISH", L"LANG_DUTCH"};
    return keys;
}

// Takes a snapshot: a later change of session, switches or language shows only after another call.
// Feature word 0 and the switches come from the application, feature word 1 from the session.
SMainMenuAccount MainMenuAccountOf(const COfferViewApp& app)
{
    const CSessionContext& session = app.Agent().m_session;
    SMainMenuAccount account;
    account.market = app.Agent().m_strCountry;
    account.languageKey = app.Program().m_strLanguage;
    account.features = app.Switches().m_dwFeatures;
    account.features2 = session.GetFeatures2();
    account.switches = app.Switches().m_dwSwitches;
    account.switches2 = app.Switches().m_dwSwitches2;
    account.bookingSystems = session.GetBookingSystems();
    account.hasMaskTourOperators = session.HasMaskTourOperators();
    account.hasDeskDestinationUsers = !session.GetDeskDestUsers().empty();
    account.agvHandling = session.GetAgvHandling();
    for (int i = 0; i < g_loginList.GetSize(); ++i)
        account.loginCustomerNames.push_back(g_loginList.GetAt(i).customerName);
    return account;
}

CString LoadMenuText(UINT stringId)
{
    CString text;
    LoadAppString(text, stringId);
    return text;
}

// 0x9 is manual and hotline; 0x3D is 0x1 + 0x4 + 0x8 + 0x10 + 0x20, the complete set. An unknown
// or empty market gets no flags.
DWORD MainMenuHelpFlags(const CString& market)
{
    if (market == L"FR" || market == L"GB" || market == L"PL")
        return 0x9;
    if (IsDachMarket(market))
        return 0x3D;
    return 0;
}

// The texts are loaded here and stored in the plan, so after a change of language the plan has to
// be made anew.
SMainMenuPlan PlanMainMenu(const SMainMenuAccount& account, const MenuTextLoader& loadText)
{
    SMainMenuPlan plan;
    plan.loginEntries = PlanLoginEntries(account);
    plan.modules = PlanModules(account, loadText);
    plan.keepShowBooking = (account.features & Feature0::ShowBooking) != 0;
    plan.extras = PlanExtras(account, loadText);
    plan.bookedOutEntries = (account.features & Feature0::BookedOutFilters) != 0;
    plan.languages = PlanLanguages(account, loadText);
    plan.help = PlanHelp(account, loadText);
    return plan;
}

// The two computed id ranges are tested first, since a switch over single ids cannot cover them.
// In the result, a check of false removes the mark, while no check value leaves it as it is.
std::optional<SMenuItemUpdate> MainMenuItemUpdate(UINT command, const SMenuUpdateState& state)
{
    if (command >= Cmd::FirstLogin && command < Cmd::FirstLogin + Cmd::MaxLoginEntries) {
        // An index beyond the known kids counts as not current, which gives an enabled, unchecked
        // entry instead of a read past the list.
        const std::size_t index = command - Cmd::FirstLogin;
        // The entry of the session's own login is its state: choosing it would log in again as
        // the same customer, which the command refuses; it shows checked and greyed.
        const bool current = index < state.loginKids.size() && state.loginKids[index] == state.sessionKid;
        return SMenuItemUpdate{!current, current};
    }
    const std::vector<CString>& languages = MainMenuLanguageKeys();
    // With five keys this covers 10510 to 10514; 10515 falls through to the switch and gets no
    // rule.
    if (command >= Cmd::FirstLanguage && command < Cmd::FirstLanguage + languages.size()) {
        // Likewise the language in use: switching to it does nothing.
        const bool current = languages[command - Cmd::FirstLanguage] == state.languageKey;
        return SMenuItemUpdate{!current, current};
    }

    switch (command) {
    case Cmd::Login:
    case Cmd::NewCustomer:
    case Cmd::AllBookedOut:
    case Cmd::BookedOutFlights:
    case Cmd::BookedOutHotels:
    case Cmd::NoBookedOut:
    case Cmd::AgencyAdministration:
    case Cmd::Manual:
    case Cmd::Faq:
    case Cmd::Hotline:
    case Cmd::RemoteSupport:
    case Cmd::CheckForUpdates:
        // The defaults: enabled, with the check mark left alone.
        return SMenuItemUpdate{};
    case Cmd::ExclusiveOnly:
        return SMenuItemUpdate{true, (state.switches & Switch0::ExOffers) != 0};
    case Cmd::FullHitsOnly:
        return SMenuItemUpdate{true, (state.switches & Switch0::FullHitsOnly) != 0};
    case Cmd::CarRental:
        // The same bit admits the entry in PlanModules; here it greys an entry still in the menu
        // after the bit has gone.
        return SMenuItemUpdate{(state.switches & Switch0::CarRental) != 0, std::nullopt};
    case Cmd::BookingMask:
        return SMenuItemUpdate{state.workspaceHasMainSplitter || state.webBookingMaskMode, std::nullopt};
    case Cmd::AdminTool:
        return SMenuItemUpdate{state.adminToolAvailable, std::nullopt};
    case Cmd::SystemStatus:
        return SMenuItemUpdate{state.market == L"DE", std::nullopt};
    case Cmd::VizeDiv: {
        // Under exclusive offers the mark cannot be set (ToggleVizeDiv): the entry is no choice.
        const bool exclusive = state.exclusiveChecked || (state.switches & Switch0::ExOffers) != 0;
        SMenuItemUpdate update{state.travelTypeCode != TravelTypeCodeFlightOnly && !exclusive, std::nullopt};
        // The two marks exclude each other, so a VizeDiv mark still set beside the exclusive one
        // is taken away. In other cases the mark is not touched.
        if (state.exclusiveChecked && state.vizeDivChecked)
            update.check = false;
        return update;
    }
    // Among the planned entries, SpectraneExchange, ClearAttributeCache and About end up here.
    default:
        return std::nullopt;
    }
}

// Only computes the new state; storing the switches and the profile value is left to the caller.
// Starting from 0, the first call gives 0x800000, checked and profile value 1; feeding that back
// gives 0, unchecked and 0.
SExclusiveToggle ToggleExclusiveOffers(DWORD switches, const MenuTextLoader& loadText)
{
    const bool development = (switches & Switch0::DevelopmentServers) != 0;
    SExclusiveToggle toggle;
    toggle.checked = (switches & Switch0::ExOffers) == 0;
    toggle.switches = switches ^ Switch0::ExOffers;
    toggle.profileValue = toggle.checked ? 1 : 0;
    if (toggle.checked)
        toggle.statusText = loadText(development ? IDS_STATUS_INTERNAL_EXCLUSIVE : IDS_STATUS_EXCLUSIVE);
    else
        toggle.statusText = development ? CString(L" ") + loadText(IDS_STATUS_INTERNAL) : CString(L" ");
    return toggle;
}

// Clearing works in any case; setting needs the exclusive mark to be off.
bool ToggleVizeDiv(bool vizeDivChecked, bool exclusiveChecked)
{
    return !vizeDivChecked && !exclusiveChecked;
}

SMenuPageContext MenuPageContextOf(const COfferViewApp& app)
{
    const SDeploymentSettings& settings = app.GetDeploymentSettings();
    SMenuPageContext context;
    context.market = app.Agent().m_strCountry;
    context.languageKey = app.Program().m_strLanguage;
    context.sessionId = app.Agent().SessionId();
    context.version = app.Program().m_strVersion;
    context.agencyName = app.Agent().m_session.GetAgencyName();
    context.polishManual = settings.polishManual;
    context.englishHelp = settings.englishHelp;
    context.agencyAdministrationServer = settings.agencyAdministrationServer;
    return context;
}

CString EncodeQueryValue(const CString& value)
{
    // Percent-encoding works on bytes, hence the way through UTF-8: "ü" becomes the bytes C3 BC
    // and then "%C3%BC". The result is plain ASCII, so widening it again loses nothing.
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

CString FaqPageUrl(const CUrlDirectory& directory, const SMenuPageContext& context)
{
    CString url = DirectoryUrl(directory, URLID_PAGES_INFO, context);
    if (url.IsEmpty())
        return url;
    // The directory's address must not bring a query of its own, because the "?" is appended
    // unconditionally.
    return WithSessionId(url + L"?view=faq", context.sessionId) + L"&AppTyp=VR";
}

CString SupportPageUrl(const CUrlDirectory& directory, const SMenuPageContext& context)
{
    CString url = DirectoryUrl(directory, URLID_PAGES_FORWARD, context);
    if (url.IsEmpty())
        return url;
    CString application = L"%APPLICATIONNAME%";
    // Replaces the placeholder in place; this has to happen before encoding, which would turn its
    // percent signs into "%25".
    ReplaceApplicationName(application);
    return WithSessionId(url + L"?target=StrgSupport&App=" + EncodeQueryValue(application), context.sessionId);
}

// PL and GB take a complete address from the deployment settings, returned as it is and without a
// session id. FR uses its own directory entry, and other markets, unknown ones included, use the
// forward page.
CString ManualPageUrl(const CUrlDirectory& directory, const SMenuPageContext& context)
{
    if (context.market.CompareNoCase(L"pl") == 0)
        return context.polishManual;
    if (context.market == L"GB")
        return context.englishHelp;
    if (context.market == L"FR") {
        CString url = DirectoryUrl(directory, URLID_TAQ, context);
        // An empty address stays empty, so the caller does not mistake the bare path for a page.
        return url.IsEmpty() ? url : url + L"/taq-france/help/faq.seam";
    }
    CString url = DirectoryUrl(directory, URLID_PAGES_FORWARD, context);
    if (url.IsEmpty())
        return url;
    // The agency name is free text: unencoded, the "&" in "Sonne & Meer" would end the parameter
    // early.
    return WithSessionId(url + L"?VERSION=" + EncodeQueryValue(context.version), context.sessionId) + L"&agent=" +
        EncodeQueryValue(context.agencyName) + L"&target=vrhelp&AppType=VR";
}

// Needs no directory lookup, so the result is never empty. LANG_POLISH with market PL gives the
// server followed by "/agenturen/?lang=pl&country=PL"; an unknown language key leaves the lang
// value empty.
CString AgencyAdministrationUrl(const SMenuPageContext& context)
{
    return context.agencyAdministrationServer + L"/agenturen/?lang=" + LanguageCode(context.languageKey) +
        L"&country=" + EncodeQueryValue(context.market);
}
