#pragma once

// The main frame's menus and commands: the menu bar and its marks, the language switch, the
// booked-out filters, the edit commands, Enter in the search bar, the desk exchange and the
// commands that open a login, the booking mask or a page in the browser. The frame hands it its
// menu and WM_COMMAND commands.

#include "application/ui/FramePart.h"
#include "common/AppStrings.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class ODDLGDATA;
struct SMenuUpdateState;

class CFrameCommands final : private CFramePart
{
public:
    explicit CFrameCommands(IFrameWindow& frame);

    // ---- menus
    void SetMenuBarOf(AppLanguage language);
    // Rebuilds the menus for the logged-in account and restarts the cache cleaner.
    void BuildMenus();
    SMenuUpdateState MenuUpdateState();
    // The enable and check marks of the menu bar for the frame's present state.
    void UpdateMenuState();

    // ---- language
    // A language command (10510-10514) or a language index (0-4). From the menu the agent is
    // asked first; every switch ends in a new login.
    void OnLanguageSwitch(UINT idOrIndex);
    // The language, the bars and the menus in `key`; false when the server cannot be reached
    // (nothing changed) or the bars cannot be made anew.
    bool SwitchLanguage(const CString& key);

    // ---- commands
    void OnCommand(int id);
    void SetBookedOutFilter(int mode);
    void TriggerSearchOnEnter();
    // The desk exchange dialog; a package it loads goes into the "Spectrane" customer tab,
    // whose regions search then starts.
    void OnDeskExchange();
    void LoadDeskPackage(const ODDLGDATA& form);
    void OnLogin();
    void OnLoginEntry(int index);
    void OnBookingMask();
    void OnRemoteSupport();
    void OnShowBooking();
    void OnAdminTool();
    void OnCheckUpdate();

private:
    void LogMenuBar();
    // The search of a loaded desk package: the one-hotel switch and the regions view's button.
    void SearchDeskPackage();
    void EditCommand(int id);
    void OnAllBookedOut();
    // Shows (on) or hides the booked-out offers in the grids, with the switch and the menu's mark.
    void ShowAllBookedOut(bool on);
    // The booked-out column of the current layout's offers grid (or its one-way flights grids).
    void ShowBookedOutInGrids(bool show);
    int RunLogin(int kid);
    void ShowWebSplash();
    void OpenInBrowser(const CString& url);
};
