#pragma once

// The customer tab strip at the top of the main window: one tab per customer (each owns a
// workspace of the main frame), the trailing add tab, the settings link button and the naming
// balloon. The strip keeps the labels, numbers new customers and offers the right-click menu;
// the host decides what a tab may do, and the main frame hears of every selection.

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>

#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "shell/ui/CustomerTabHost.h"

class CColorTabCtrl;
class CVRLinkButton;
class IShellContext;
namespace korvell::balloons {
class CCustomerTabBalloon;
}

class CTabDlgBar : public wxPanel
{
public:
    static constexpr wxWindowID TabControlId = 1027;
    static constexpr wxWindowID SettingsButtonId = 2237;
    // Commands of the tab menu (0: "Abbrechen").
    static constexpr int MenuClose = 100;
    static constexpr int MenuRename = 101;
    static constexpr int MenuNewCustomer = 102;
    static constexpr int MenuCustomerData = 103;
    static constexpr int MenuCancel = 0;
    // Main frame commands the menu posts.
    static constexpr UINT IdFileNew = 57600;
    static constexpr UINT IdFileClose = 57602;
    // The strip's height; its tab control reaches eight pixels further down.
    static constexpr int BarHeight = 33;
    // BarHeight at the desktop's text size.
    static int StripHeight();
    // How long the strip waits after the menu closed before it acts on the choice.
    static constexpr int MenuWaitMs = 200;
    // The strip's timer on its message target: the wait after its menu closed.
    static constexpr UINT_PTR TimerMenuWait = 1;

    CTabDlgBar(wxWindow* parent, IShellContext& context, HWND mainFrame, ICustomerTabHost* host);
    ~CTabDlgBar() override;

    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }

    int AddTab(const CString& name, int index = -1, bool select = false);
    int CloseTab(int index = -1, bool noSelect = false);
    BOOL RenameTab(const CString& name, int index = -1);
    void SelectTab(int index, bool silent);
    int FindTab(const CString& name) const;
    bool HasTabLabel(const CString& paddedLabel) const;
    int GetTabCount() const;
    int GetCurSel() const;
    bool HasAddTab() const;
    bool IsAddTabSelected() const;
    void SetFixedTabs(int count) { m_nFixedTabs = count; }
    int GetFixedTabs() const { return m_nFixedTabs; }
    void ShowNewCustomerBalloon(int index);
    void ShowRenameBalloon();
    void HideBalloon();
    bool ShowCloseButton(bool show);
    BOOL GetTabText(CString& text, int index) const;
    BOOL GetCurrentTabText(CString& text) const;
    void SetSettingsButtonState(bool busy);

    CColorTabCtrl* GetTabControl() const { return m_tabs; }
    CVRLinkButton* GetSettingsButton() const { return m_settings; }
    const korvell::balloons::CCustomerTabBalloon* GetBalloon() const { return m_balloon.get(); }

    // The menu of the selected tab, greyed as the host decides.
    std::unique_ptr<wxMenu> CreateTabMenu() const;
    // Opens the menu for the tab at `index` (as a right click on it does) at a client point of
    // the tab control; the add tab opens the new-customer balloon instead.
    void OpenTabMenu(int index, const wxPoint& point);
    // What a menu choice does, after the strip's wait.
    void RunMenuCommand(int command);

    void Render(wxDC& dc) const;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<CString> Labels() const;
    POINT BalloonAnchor(int index, int below) const;
    void LayOut();

    void OnTabChanged(wxCommandEvent& event);
    void OnTabActivated(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPaint(wxPaintEvent& event);

    IShellContext& m_context;
    HWND m_mainFrame;
    ICustomerTabHost* m_host;
    CMessageTarget m_target;
    std::unique_ptr<korvell::balloons::CCustomerTabBalloon> m_balloon;
    CColorTabCtrl* m_tabs = nullptr;
    CVRLinkButton* m_settings = nullptr;
    int m_nFixedTabs = 0;
    // Bit 1: the settings button is enabled.
    DWORD m_buttonState = 1;
    int m_pendingCommand = MenuCancel;
    bool m_menuByMouse = false;  // the right button went down on the tabs since the last menu
};
