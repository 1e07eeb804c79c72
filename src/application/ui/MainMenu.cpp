/*
 * Builds the main menu bar, rebuilds it for an account and carries out some of its commands.
 * CreateMenuBar makes the fixed bar; BuildMenus then gets a plan from PlanMainMenu and edits that
 * bar in place, finding some menus by position and others by title. ApplyUpdate later sets enabled
 * state, marks and tooltips from the rules for each command. Menu items carry wx ids and the rest
 * of the program uses command numbers, so ItemId and CommandOf stand at the border between the
 * two. HandleCommand opens dialogs and pages and runs the toggles, which bring the application's
 * switches and the menu marks together.
 */
#include "application/ui/MainMenu.h"
#include "application/ui/AboutDlg.h"

#include <gtk/gtk.h>
#include <wx/menu.h>

#include <set>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "application/ApplicationStringIds.h"
#include "application/ui/MainMenuHost.h"
#include "application/OfferViewApp.h"
#include "application/ShellContext.h"
#include "net/UrlDirectory.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/Hotline.h"

namespace {

namespace Cmd = MainMenuCommand;

// The commands shown with a check mark.
bool IsCheckCommand(UINT command)
{
    // An item's kind is fixed when it is created, so a command that is to show a mark has to be
    // listed here or lie in the range below.
    static const std::set<UINT> checks = {Cmd::ExclusiveOnly, Cmd::FullHitsOnly, Cmd::AllBookedOut,
        Cmd::BookedOutFlights, Cmd::BookedOutHotels, Cmd::NoBookedOut, Cmd::VizeDiv};
    // One range covers the login entries and the ten numbers from FirstLanguage; a command
    // numbered between the two would become a check item as well.
    return checks.count(command) != 0 || (command >= Cmd::FirstLogin && command < Cmd::FirstLanguage + 10);
}

void AppendEntry(wxMenu& menu, const SMenuEntry& entry)
{
    if (entry.IsSeparator())
        menu.AppendSeparator();
    else
        menu.Append(CMainMenu::ItemId(entry.command), CMainMenu::WxLabel(entry.text), wxString(),
            IsCheckCommand(entry.command) ? wxITEM_CHECK : wxITEM_NORMAL);
}

// Unlike AppendEntry this has no case for separators, so the entries passed must be commands.
void InsertEntry(wxMenu& menu, std::size_t position, const SMenuEntry& entry)
{
    menu.Insert(position, CMainMenu::ItemId(entry.command), CMainMenu::WxLabel(entry.text), wxString(),
        IsCheckCommand(entry.command) ? wxITEM_CHECK : wxITEM_NORMAL);
}

void DeleteAllItems(wxMenu& menu)
{
    // Destroy also deletes the item, and the rest move up, so position 0 is the next one until the
    // menu is empty.
    while (menu.GetMenuItemCount() > 0)
        menu.Destroy(menu.FindItemByPosition(0));
}

// Takes the wx item id, not the command number, so callers convert with ItemId first. It looks at
// the menu's own items, not into submenus, and does nothing when the id is absent.
void DeleteCommand(wxMenu& menu, int command)
{
    if (wxMenuItem* item = menu.FindChildItem(command))
        menu.Destroy(item);
}

// The top-level menu whose title is the text `stringId`, among positions first..10.
int FindTopLevel(const wxMenuBar& bar, const MenuTextLoader& loadText, UINT stringId, int first)
{
    // Both sides are compared without the mnemonic mark, so "&Extras" matches "Extras". The bar's
    // titles must be in the language that loadText gives, else nothing is found.
    const wxString wanted = wxStripMenuCodes(CMainMenu::WxLabel(loadText(stringId)));
    // The count is made signed before 1 is taken off: an empty bar gives -1 and the loop does not
    // run. A bar of 5 menus gives 4.
    const int last = std::min<int>(10, static_cast<int>(bar.GetMenuCount()) - 1);
    for (int i = first; i <= last; ++i) {
        if (bar.GetMenuLabelText(static_cast<size_t>(i)) == wanted)
            return i;
    }
    return wxNOT_FOUND;
}

void BuildFileMenu(wxMenu& file, const SMainMenuPlan& plan)
{
    // The old login entries go; the new ones follow "Neuer Kunde".
    for (int i = 0; i < Cmd::MaxLoginEntries; ++i)
        DeleteCommand(file, CMainMenu::ItemId(Cmd::FirstLogin + static_cast<UINT>(i)));
    // In the bar from CreateMenuBar, Login and NewCustomer hold positions 0 and 1. Two login
    // entries therefore land at 2 and 3, ahead of CloseCustomer, in the plan's order.
    std::size_t position = 2;
    for (const SMenuEntry& entry : plan.loginEntries)
        InsertEntry(file, position++, entry);
    for (UINT command : {Cmd::RecentFile, Cmd::SaveAs, Cmd::Save, Cmd::Open})
        DeleteCommand(file, CMainMenu::ItemId(command));
    if (!plan.keepShowBooking)
        DeleteCommand(file, CMainMenu::ItemId(Cmd::ShowBooking));
}

// Adds, refills or removes the modules menu, whose place is position 3, right after Extras. Its
// title tells whether it is there already, since without it another menu stands at that position.
void BuildModulesMenu(wxMenuBar& bar, const SMainMenuPlan& plan, const MenuTextLoader& loadText)
{
    const CString title = loadText(IDS_MENU_MODULES);
    const bool present =
        bar.GetMenuCount() > 3 && bar.GetMenuLabelText(3) == wxStripMenuCodes(CMainMenu::WxLabel(title));
    if (plan.modules.empty()) {
        // Remove hands the menu back to the caller, so it has to be deleted here.
        if (present)
            delete bar.Remove(3);
        return;
    }
    wxMenu* modules = present ? bar.GetMenu(3) : nullptr;
    if (modules == nullptr) {
        modules = new wxMenu;
        // The bar owns the menu from here on. The menus that stood at 3 and after move up by one,
        // which is why Language and Help are looked up by title.
        bar.Insert(3, modules, CMainMenu::WxLabel(title));
    }
    DeleteAllItems(*modules);
    for (const SMenuEntry& entry : plan.modules)
        AppendEntry(*modules, entry);
}

void BuildEditMenu(wxMenu& edit)
{
    DeleteCommand(edit, CMainMenu::ItemId(Cmd::Undo));
    // With Undo gone its separator would head the menu. On a second rebuild the first item is no
    // separator and nothing more is removed.
    if (edit.GetMenuItemCount() > 0 && edit.FindItemByPosition(0)->IsSeparator())
        edit.Destroy(edit.FindItemByPosition(0));
}

// Turns the search bar's mode into the one command of the four that gets the mark; 0 and unknown
// values give NoBookedOut.
UINT BookedOutCommandOf(int showAll)
{
    switch (showAll) {
    case 1:
        return Cmd::AllBookedOut;
    case 2:
        return Cmd::BookedOutFlights;
    case 3:
        return Cmd::BookedOutHotels;
    default:
        return Cmd::NoBookedOut;
    }
}

bool BuildExtrasMenu(wxMenuBar& bar, const SMainMenuPlan& plan, const SMainMenuInput& input,
    const MenuTextLoader& loadText, SMainMenuFollowUp& followUp)
{
    // Starts at 2, past File and Edit.
    const int position = FindTopLevel(bar, loadText, IDS_MENU_EXTRAS, 2);
    if (position == wxNOT_FOUND) {
        CString line;
        line.Format(L"Menü '%s' nicht gefunden", loadText(IDS_MENU_EXTRAS).GetString());
        COfferViewApp::WriteLog(line, false, false);
        followUp.extrasMissing = true;
        return false;
    }
    wxMenu& extras = *bar.GetMenu(static_cast<size_t>(position));
    // The settings and the two view toggles of the menu resource stay; the account's entries
    // follow them.
    const std::set<int> kept = {
        CMainMenu::ItemId(Cmd::Settings), CMainMenu::ItemId(Cmd::ExclusiveOnly), CMainMenu::ItemId(Cmd::VizeDiv)};
    // Runs from the end, since destroying an item shifts those after it: with 5 items i goes 4, 3,
    // 2, 1, 0 and no item is skipped.
    for (size_t i = extras.GetMenuItemCount(); i-- > 0;) {
        wxMenuItem* item = extras.FindItemByPosition(i);
        // Separators go as well, else each rebuild would leave one more behind.
        if (item->IsSeparator() || kept.count(item->GetId()) == 0)
            extras.Destroy(item);
    }
    extras.AppendSeparator();
    for (const SMenuEntry& entry : plan.extras)
        AppendEntry(extras, entry);

    if (plan.bookedOutEntries) {
        // Sets all four marks, so that just one stays on: showAll 2 checks BookedOutFlights and
        // clears the other three. The plan must have put all four in the menu, because Check
        // asserts on an id it does not find.
        for (UINT command : {Cmd::AllBookedOut, Cmd::BookedOutFlights, Cmd::BookedOutHotels, Cmd::NoBookedOut})
            extras.Check(CMainMenu::ItemId(command), command == BookedOutCommandOf(input.showAll));
    } else if (extras.FindChildItem(CMainMenu::ItemId(Cmd::AllBookedOut)) != nullptr) {
        // The frame applies the bar's mode to the grids and the switch once the menu is built.
        extras.Check(CMainMenu::ItemId(Cmd::AllBookedOut), input.showAll == 1);
        followUp.sendAllBookedOut = true;
    }
    return true;
}

// Empties a menu found by its title and fills it again; the menu itself and its place in the bar
// stay. Without a match the bar is left as it is.
void ReplaceItems(wxMenuBar& bar, const MenuTextLoader& loadText, UINT titleId, const std::vector<SMenuEntry>& entries)
{
    const int position = FindTopLevel(bar, loadText, titleId, 1);
    if (position == wxNOT_FOUND)
        return;
    wxMenu& menu = *bar.GetMenu(static_cast<size_t>(position));
    DeleteAllItems(menu);
    for (const SMenuEntry& entry : entries)
        AppendEntry(menu, entry);
}

// The texts of one language's table, application name put in.
MenuTextLoader LoaderOf(AppLanguage language)
{
    // The language is captured by value, so the loader can be used after this function has
    // returned.
    return [language](UINT id) {
        CString text;
        LoadAppStringFrom(text, language, id);
        return text;
    };
}

// The tooltip that tells why an entry is greyed (none: no tooltip). GTK shows a greyed menu
// entry's tooltip; the help text is what wx shows in the status bar.
void ApplyTip(wxMenuItem& item, UINT tipId)
{
    const wxString tip = tipId != 0 ? ToWx(LoadAppText(tipId)) : wxString();
    // The help text doubles as the record of the tip set last, so an unchanged tip does not touch
    // the GTK widget again.
    if (item.GetHelp() == tip)
        return;
    item.SetHelp(tip);
    // A null text takes the tooltip away. The UTF-8 buffer is a temporary that lives to the end of
    // this statement, which is enough as GTK copies the text.
    if (GtkWidget* widget = item.GetMenuItem())
        gtk_widget_set_tooltip_text(widget, tip.empty() ? nullptr : static_cast<const char*>(tip.utf8_str()));
}

// The new menu belongs to the caller until it is appended to a bar. Going through AppendEntry
// gives its commands the same check or normal kind as those of a later rebuild.
wxMenu* MenuOf(std::initializer_list<SMenuEntry> entries)
{
    auto* menu = new wxMenu;
    for (const SMenuEntry& entry : entries)
        AppendEntry(*menu, entry);
    return menu;
}

}  // namespace

CMainMenu::CMainMenu(IMainMenuHost& host, COfferViewApp& app)
    : m_host(host)
    , m_app(app)
{ }

wxString CMainMenu::WxLabel(const CString& text)
{
    CString label = text;
    // wx reads the part after the tab as the accelerator and needs the English key name:
    // "\tStrg+N" becomes "\tCtrl+N". "Strg+" elsewhere in the text is left alone.
    label.Replace(L"\tStrg+", L"\tCtrl+");
    return ToWx(label);
}

wxMenuBar* CMainMenu::CreateMenuBar()
{
    return CreateMenuBar(GetAppLanguage());
}

// The order of the menus is relied on: BuildMenus takes File at 0 and Edit at 1, looks for Extras
// from 2 and puts the modules at 3. The caller owns the bar until a frame takes it.
wxMenuBar* CMainMenu::CreateMenuBar(AppLanguage language)
{
    const MenuTextLoader text = LoaderOf(language);
    auto* bar = new wxMenuBar;
    bar->Append(MenuOf({
                    {Cmd::Login, text(IDS_MENU_LOGIN)},
                    {Cmd::NewCustomer, text(IDS_MENU_NEW_CUSTOMER)},
                    {Cmd::CloseCustomer, text(IDS_MENU_CLOSE_CUSTOMER)},
                    {Cmd::ShowBooking, text(IDS_MENU_SHOW_BOOKING)},
                    {0, {}},
                    {Cmd::Exit, text(IDS_MENU_EXIT)},
                }),
        WxLabel(text(IDS_MENU_FILE)));
    bar->Append(MenuOf({
                    {Cmd::Undo, text(IDS_MENU_UNDO)},
                    {0, {}},
                    {Cmd::Cut, text(IDS_MENU_CUT)},
                    {Cmd::Copy, text(IDS_MENU_COPY)},
                    {Cmd::Paste, text(IDS_MENU_PASTE)},
                }),
        WxLabel(text(IDS_MENU_EDIT)));
    bar->Append(MenuOf({
                    {Cmd::Settings, text(IDS_MENU_SETTINGS)},
                    {Cmd::ExclusiveOnly, text(IDS_MENU_EXCLUSIVE_ONLY)},
                    {Cmd::VizeDiv, text(IDS_MENU_VIZEDIV)},
                }),
        WxLabel(text(IDS_MENU_EXTRAS)));
    // These numbers lie within the ten that IsCheckCommand takes from FirstLanguage, so the
    // entries are made as check items.
    bar->Append(MenuOf({
                    {Cmd::FirstLanguage + 0, text(IDS_LANGUAGE_GERMAN)},
                    {Cmd::FirstLanguage + 1, text(IDS_LANGUAGE_ENGLISH)},
                    {Cmd::FirstLanguage + 2, text(IDS_LANGUAGE_FRENCH)},
                    {Cmd::FirstLanguage + 3, text(IDS_LANGUAGE_POLISH)},
                    {Cmd::FirstLanguage + 4, text(IDS_LANGUAGE_DUTCH)},
                }),
        WxLabel(text(IDS_MENU_LANGUAGE)));
    bar->Append(MenuOf({
                    {Cmd::Manual, text(IDS_MENU_APPLICATION_HELP)},
                    {Cmd::Faq, text(IDS_MENU_FAQ)},
                    {Cmd::Hotline, text(IDS_MENU_HOTLINE)},
                    {Cmd::RemoteSupport, text(IDS_MENU_REMOTE_SUPPORT)},
                    {Cmd::CheckForUpdates, text(IDS_MENU_CHECK_UPDATES)},
                    {0, {}},
                    {Cmd::About, text(IDS_MENU_ABOUT)},
                }),
        WxLabel(text(IDS_MENU_HELP)));
    return bar;
}

// Can be run again on the same bar: each step first removes what an earlier run added, or finds
// its work done. Modules come before the title lookups, because adding or removing that menu
// shifts the ones behind it.
SMainMenuFollowUp CMainMenu::BuildMenus(wxMenuBar& bar, const SMainMenuInput& input, const MenuTextLoader& loadText)
{
    SMainMenuFollowUp followUp;
    const SMainMenuPlan plan = PlanMainMenu(input.account, loadText);
    // The counts are tested because GetMenu needs a valid position; the menus found by title need
    // no such test.
    if (bar.GetMenuCount() > 0)
        BuildFileMenu(*bar.GetMenu(0), plan);
    BuildModulesMenu(bar, plan, loadText);
    if (bar.GetMenuCount() > 1)
        BuildEditMenu(*bar.GetMenu(1));
    BuildExtrasMenu(bar, plan, input, loadText, followUp);
    ReplaceItems(bar, loadText, IDS_MENU_LANGUAGE, plan.languages);
    ReplaceItems(bar, loadText, IDS_MENU_HELP, plan.help);
    bar.Refresh();
    return followUp;
}

// Goes through the direct items of each menu and does not enter submenus. A command without a rule
// keeps its state, mark and tooltip.
void CMainMenu::ApplyUpdate(wxMenuBar& bar, const SMenuUpdateState& state)
{
    for (size_t m = 0; m < bar.GetMenuCount(); ++m) {
        for (wxMenuItem* item : bar.GetMenu(m)->GetMenuItems()) {
            if (item->IsSeparator() || item->IsSubMenu())
                continue;
            const std::optional<SMenuItemUpdate> update = MainMenuItemUpdate(CommandOf(item->GetId()), state);
            if (!update)
                continue;
            // Only what changed: GTK loses the keyboard's place in an open menu whose items are
            // set again.
            if (item->IsEnabled() != update->enable)
                item->Enable(update->enable);
            // A rule may leave the mark open, in which case it stays as it is. The item must be
            // checkable, since wx asserts on a mark for a normal item.
            if (update->check && item->IsCheckable() && item->IsChecked() != *update->check)
                item->Check(*update->check);
            ApplyTip(*item, update->tipId);
        }
    }
}

// Shifts two blocks of commands and passes other numbers through: 32795 - 20000 gives 12795. The
// target blocks end at 13767 and begin at 14000, so they do not meet.
int CMainMenu::ItemId(UINT command)
{
    if (command >= 32768 && command < 33768)
        return static_cast<int>(command) - CommandIdOffset;
    if (command >= 57344 && command < 57844)
        return static_cast<int>(command) - FrameworkIdOffset;
    return static_cast<int>(command);
}

// Undoes ItemId: 12795 + 20000 gives 32795 again. This holds as long as no command has a number of
// its own inside the two target blocks.
UINT CMainMenu::CommandOf(int itemId)
{
    if (itemId >= 32768 - CommandIdOffset && itemId < 33768 - CommandIdOffset)
        return static_cast<UINT>(itemId + CommandIdOffset);
    if (itemId >= 57344 - FrameworkIdOffset && itemId < 57844 - FrameworkIdOffset)
        return static_cast<UINT>(itemId + FrameworkIdOffset);
    return static_cast<UINT>(itemId);
}

// True means the command belongs here, not that it worked: a page that cannot be opened still
// gives true, so the frame does not try it again.
bool CMainMenu::HandleCommand(UINT command)
{
    const SMenuPageContext context = MenuPageContextOf(m_app);
    switch (command) {
    case Cmd::Hotline: {
        CHotline hotline(m_host.MenuParentWindow(), ApplicationShellContext(), m_host.Shell());
        hotline.DoModal();
        return true;
    }
    case Cmd::About: {
        CAboutDlg about(m_host.MenuParentWindow(), m_app, m_host.Shell());
        about.ShowModal();
        return true;
    }
    case Cmd::Faq:
        OpenPage(FaqPageUrl(CUrlDirectory::Instance(), context), L"FAQ");
        return true;
    case Cmd::SupportPage:
        OpenPage(SupportPageUrl(CUrlDirectory::Instance(), context), L"Support");
        return true;
    case Cmd::Manual:
        OpenPage(ManualPageUrl(CUrlDirectory::Instance(), context), L"Handbuch");
        return true;
    case Cmd::AgencyAdministration:
        OpenPage(AgencyAdministrationUrl(context), L"Agenturverwaltung");
        return true;
    case Cmd::SystemStatus:
        m_app.OpenStatusPage(L"menu");
        return true;
    case Cmd::ExclusiveOnly:
        ToggleExclusive();
        return true;
    case Cmd::FullHitsOnly:
        ToggleFullHits();
        return true;
    case Cmd::VizeDiv:
        ToggleVizeDivMark();
        return true;
    default:
        return false;
    }
}

void CMainMenu::OpenPage(const CString& url, const wchar_t* what)
{
    IApplicationShell* shell = m_host.Shell();
    // The tests run left to right, so OpenUrl is called only with an address and a shell. An empty
    // address, no shell and a refusal all end in the same log line.
    if (url.IsEmpty() || shell == nullptr || !shell->OpenUrl(url))
        COfferViewApp::WriteLog(CString(L"Seite '") + what + L"' konnte nicht geöffnet werden", false, false);
}

// The application's switch decides, not the item's mark, so it does not matter that the toolkit
// has already flipped the mark. The switch is set even if there is no menu bar; the profile is
// written only when it is open.
void CMainMenu::ToggleExclusive()
{
    const SExclusiveToggle toggle = ToggleExclusiveOffers(m_app.Switches().m_dwSwitches);
    m_app.SetSwitchBits(Switch0::ExOffers, toggle.checked);
    if (wxMenuBar* bar = m_host.MenuBar()) {
        // FindItem wants the wx id and gives null when the account's menu lacks the entry.
        if (wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(Cmd::ExclusiveOnly)); item && item->IsCheckable())
            item->Check(toggle.checked);
        // VizeDiv cannot stay on beside exclusive offers.
        if (wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(Cmd::VizeDiv));
            item && item->IsCheckable() && toggle.checked)
            item->Check(false);
    }
    m_host.SetStatusPaneText(1, toggle.statusText);
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(L"UI", L"EXOFFERS", toggle.profileValue);
}

void CMainMenu::ToggleFullHits()
{
    // The application holds the state and returns the new value; the mark just follows it.
    const bool on = m_app.ToggleFullHitsOnly();
    if (wxMenuBar* bar = m_host.MenuBar()) {
        if (wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(Cmd::FullHitsOnly)); item && item->IsCheckable())
            item->Check(on);
    }
}

// Works on the item's mark, so without a bar or a checkable item there is nothing to toggle.
void CMainMenu::ToggleVizeDivMark()
{
    wxMenuBar* bar = m_host.MenuBar();
    if (bar == nullptr)
        return;
    wxMenuItem* vizeDiv = bar->FindItem(CMainMenu::ItemId(Cmd::VizeDiv));
    if (vizeDiv == nullptr || !vizeDiv->IsCheckable())
        return;
    // The toolkit has flipped the mark of the clicked item already; the mark before the click
    // decides.
    const bool exclusive = (m_app.Switches().m_dwSwitches & Switch0::ExOffers) != 0;
    // For a mark that was off, the click has made IsChecked true, and the negation passes false,
    // the value before the click. The result overwrites the toolkit's flip and is stored nowhere
    // else here.
    vizeDiv->Check(ToggleVizeDiv(!vizeDiv->IsChecked(), exclusive));
}
