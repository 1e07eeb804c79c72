#pragma once

// Menu 128, the main window's menu bar, in the interface language; its rebuild for the account
// after each login (the entries come from application/MainMenuPlan.h); the enable and check
// marks of its commands; and the handlers of the commands that need no workspace, grid or
// search bar (help pages, hotline, system status, the Extras toggles).
//
// The frame owns one CMainMenu, calls BuildMenus after a login, ApplyUpdate from its update
// handler and HandleCommand from its command handler (which returns false for commands the
// frame carries out itself).

#include "common/AppStrings.h"
#include "application/MainMenuPlan.h"

class COfferViewApp;
class IMainMenuHost;
class wxMenuBar;
class wxString;

struct SMainMenuInput
{
    SMainMenuAccount account;
    int showAll = 0;  // the current search bar's booked-out mode (0 to 3)
};

// What the frame does after a rebuild.
struct SMainMenuFollowUp
{
    // Send WM_COMMAND 32795 to the frame: the handler flips the mark just set and applies it.
    bool sendAllBookedOut = false;
    // The Extras menu was not found (logged); the other menus were built.
    bool extrasMissing = false;
};

class CMainMenu
{
public:
    CMainMenu(IMainMenuHost& host, COfferViewApp& app);

    // Menu 128 in the current interface language, or in `language`.
    static wxMenuBar* CreateMenuBar();
    static wxMenuBar* CreateMenuBar(AppLanguage language);

    // Rebuilds File, Modules, Edit, Extras, Language and Help for the account.
    static SMainMenuFollowUp BuildMenus(
        wxMenuBar& bar, const SMainMenuInput& input, const MenuTextLoader& loadText = LoadMenuText);

    // Sets enable and check marks of every item of the bar that has a rule.
    static void ApplyUpdate(wxMenuBar& bar, const SMenuUpdateState& state);

    // Carries out the commands that need no workspace; false for any other command.
    bool HandleCommand(UINT command);

    // wx takes item ids below 0x7FFF only, so the commands from 32768 (the program's) and from
    // 57344 (the framework's) are moved down to 12768-13767 and 14000-14499; the login and
    // language commands keep their numbers. The frame's command handler turns the item id back.
    static constexpr int CommandIdOffset = 20000;
    static constexpr int FrameworkIdOffset = 43344;
    static int ItemId(UINT command);
    static UINT CommandOf(int itemId);

    // A menu text of the string tables as wx takes it ("Strg+N" becomes the accelerator Ctrl+N).
    static wxString WxLabel(const CString& text);

private:
    void OpenPage(const CString& url, const wchar_t* what);
    void ToggleExclusive();
    void ToggleFullHits();
    void ToggleVizeDivMark();

    IMainMenuHost& m_host;
    COfferViewApp& m_app;
};
