// STAND-IN: replaced by the real class at merge
#pragma once

#include <wx/panel.h>

#include <vector>

#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "ui/ui/CustomerTabHost.h"

// Declares a tab strip drawn and clicked by hand on a wxPanel, with the labels and the selected
// index as its own state. The customer tab host and the main frame's window handle come in through
// the constructor and are kept as plain pointer and handle.
class wxButton;

class CTabDlgBar : public wxPanel
{
public:
    CTabDlgBar(wxWindow* parent, HWND mainFrame, ICustomerTabHost* host);
    HWND GetSafeHwnd() const;
    int AddTab(const CString& name, int index = -1, bool select = false);
    int CloseTab(int index = -1, bool noSelect = false);
    BOOL RenameTab(const CString& name, int index = -1);
    void SelectTab(int index, bool silent);
    int FindTab(const CString& name) const;
    bool HasTabLabel(const CString& paddedLabel) const;
    int GetTabCount() const;
    int GetCurSel() const;
    bool HasAddTab() const;
    void SetFixedTabs(int count);
    int GetFixedTabs() const;
    void ShowNewCustomerBalloon(int index);
    void HideBalloon();
    void ShowRenameBalloon();
    bool ShowCloseButton(bool show);
    BOOL GetCurrentTabText(CString& text) const;
    void SetSettingsButtonState(bool busy);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint(wxPaintEvent& event);
    void OnClick(wxMouseEvent& event);
    // The same for every tab whatever its label: three tabs take 3 * 120 = 360.
    int TabWidth() const { return 120; }

    HWND m_mainFrame;
    ICustomerTabHost* m_host;
    CMessageTarget m_target;
    // Its size is therefore one less than the tabs on the strip whenever the add tab is there.
    std::vector<CString> m_labels;  // without the add tab
    // The initial 0 is no valid index while m_labels is still empty.
    int m_selection = 0;
    int m_fixedTabs = 0;
    bool m_closeShown = false;
    wxButton* m_closeButton = nullptr;
};
