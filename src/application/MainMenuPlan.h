#pragma once

// The main window's menus worked out without windows: which entries the rebuild after a login
// puts into the File, Modules, Extras, Language and Help menus of an account, the enable and
// check rules of the menu commands as a function of a plain state record, the toggles of the
// Extras menu, and the addresses the help commands open. The wx menu bar only carries it out.

#include <functional>
#include <optional>
#include <vector>

#include "common/SwitchBits.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferViewApp;
class CUrlDirectory;

// The command ids of the main menu.
namespace MainMenuCommand {
inline constexpr UINT Login = 32771;
inline constexpr UINT CarRental = 32772;
inline constexpr UINT BookingMask = 32773;
inline constexpr UINT ShowBooking = 32778;
inline constexpr UINT Settings = 32780;
inline constexpr UINT AgencyAdministration = 32781;
inline constexpr UINT Hotline = 32787;
inline constexpr UINT Faq = 32794;
inline constexpr UINT AllBookedOut = 32795;
inline constexpr UINT ExclusiveOnly = 32796;
inline constexpr UINT AdminTool = 32801;
inline constexpr UINT RemoteSupport = 32802;
inline constexpr UINT BookedOutFlights = 32803;
inline constexpr UINT NoBookedOut = 32804;
inline constexpr UINT BookedOutHotels = 32805;
inline constexpr UINT FullHitsOnly = 32806;
inline constexpr UINT SupportPage = 32815;
inline constexpr UINT SpectraneExchange = 32818;
inline constexpr UINT VizeDiv = 32819;
inline constexpr UINT SystemStatus = 32825;
inline constexpr UINT ClearAttributeCache = 32827;
inline constexpr UINT CheckForUpdates = 32832;
inline constexpr UINT NewCustomer = 57600;
inline constexpr UINT Open = 57601;
inline constexpr UINT CloseCustomer = 57602;
inline constexpr UINT Save = 57603;
inline constexpr UINT SaveAs = 57604;
inline constexpr UINT RecentFile = 57616;
inline constexpr UINT Copy = 57634;
inline constexpr UINT Cut = 57635;
inline constexpr UINT Paste = 57637;
inline constexpr UINT Undo = 57643;
inline constexpr UINT About = 57664;
inline constexpr UINT Exit = 57665;
inline constexpr UINT Manual = 57670;
inline constexpr UINT FirstLogin = 10500;     // 10500 + i: stored login i
inline constexpr UINT FirstLanguage = 10510;  // 10510 + i: language i of MainMenuLanguageKeys
inline constexpr int MaxLoginEntries = 10;    // the ids 10500-10509; the languages follow
}  // namespace MainMenuCommand

// The language keys of the language menu, in the order of its entries.
const std::vector<CString>& MainMenuLanguageKeys();

// What the rebuild needs to know of the logged-in account.
struct SMainMenuAccount
{
    CString market;       // the session's country, upper case ("DE", "GB", ...)
    CString languageKey;  // "LANG_GERMAN", ...
    DWORD features = 0;   // the application's copy of feature word 0
    DWORD features2 = 0;  // feature word 1 of the session
    DWORD switches = 0;
    DWORD switches2 = 0;
    DWORD bookingSystems = 0;
    bool hasMaskTourOperators = false;
    bool hasDeskDestinationUsers = false;
    int agvHandling = 0;
    std::vector<CString> loginCustomerNames;  // the stored logins, in their order
};

// The same, read from the application object and the login list.
SMainMenuAccount MainMenuAccountOf(const COfferViewApp& app);

// One menu entry; command 0 is a separator.
struct SMenuEntry
{
    UINT command = 0;
    CString text;

    bool IsSeparator() const { return command == 0; }
    bool operator==(const SMenuEntry&) const = default;
};

// The entries of the rebuilt menus, in their order.
struct SMainMenuPlan
{
    std::vector<SMenuEntry> loginEntries;  // File, from position 2
    std::vector<SMenuEntry> modules;       // empty: no Modules menu
    bool keepShowBooking = false;          // File's "Buchung anzeigen..."
    std::vector<SMenuEntry> extras;        // after "Einstellungen..."
    bool bookedOutEntries = false;         // the three booked-out filters are among the extras
    std::vector<SMenuEntry> languages;
    std::vector<SMenuEntry> help;
};

// Loads a menu text by string id (the current language's table, application name put in).
using MenuTextLoader = std::function<CString(UINT stringId)>;
CString LoadMenuText(UINT stringId);

// The help flags of a market: 0x1 manual, 0x4 FAQs, 0x8 hotline, 0x10 remote support,
// 0x20 updates.
DWORD MainMenuHelpFlags(const CString& market);

SMainMenuPlan PlanMainMenu(const SMainMenuAccount& account, const MenuTextLoader& loadText = LoadMenuText);

// ---- Enable and check rules of the menu commands

// What the rules read; the frame fills it for each update pass.
struct SMenuUpdateState
{
    DWORD switches = 0;
    DWORD features = 0;
    CString market;
    CString languageKey;
    int sessionKid = 0;
    std::vector<int> loginKids;  // the kid of stored login i
    bool workspaceHasMainSplitter = false;
    bool webBookingMaskMode = false;
    bool adminToolAvailable = false;  // booking id, or process number and third value
    int travelTypeCode = 0;           // the current search bar's numeric travel-type code
    bool exclusiveChecked = false;
    bool vizeDivChecked = false;
};

struct SMenuItemUpdate
{
    bool enable = true;
    std::optional<bool> check;  // nothing: the check mark stays as it is
    UINT tipId = 0;             // string id of the tooltip that says why the entry is greyed
};

// The rule of one command; nothing for commands whose state the frame decides itself (closing
// a tab) or that have no rule.
std::optional<SMenuItemUpdate> MainMenuItemUpdate(UINT command, const SMenuUpdateState& state);

// ---- The Extras toggles

struct SExclusiveToggle
{
    DWORD switches = 0;  // with bit 0x800000 flipped
    bool checked = false;
    CString statusText;    // status-bar pane 1
    int profileValue = 0;  // "UI"/"EXOFFERS"
};
SExclusiveToggle ToggleExclusiveOffers(DWORD switches, const MenuTextLoader& loadText = LoadMenuText);

// The VizeDiv mark after a click: it cannot be set while exclusive offers are shown.
bool ToggleVizeDiv(bool vizeDivChecked, bool exclusiveChecked);

// ---- Pages of the help commands

// What the page addresses are built from.
struct SMenuPageContext
{
    CString market;
    CString languageKey;
    CString sessionId;
    CString version;
    CString agencyName;
    CString polishManual;
    CString englishHelp;
    CString agencyAdministrationServer;
};
SMenuPageContext MenuPageContextOf(const COfferViewApp& app);

// Empty when the URL directory has no address for the page.
CString FaqPageUrl(const CUrlDirectory& directory, const SMenuPageContext& context);
CString SupportPageUrl(const CUrlDirectory& directory, const SMenuPageContext& context);
CString ManualPageUrl(const CUrlDirectory& directory, const SMenuPageContext& context);
CString AgencyAdministrationUrl(const SMenuPageContext& context);

// Percent-encodes a query value (UTF-8, RFC 3986 unreserved characters kept).
CString EncodeQueryValue(const CString& value);
