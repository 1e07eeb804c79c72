#pragma once

// The balloon of the customer tab strip in which the agent names a new customer tab (mode 1) or
// renames the current one (mode 2). OK (Enter or the button) trims the name, cuts one longer
// than 50 characters to 50 followed by "...", and sends it with UM_OPENCUSTOMERTAB (wParam the
// mode, lParam the address of the text, valid during the call): a new tab's name to the main
// window, a new name of the current tab to the tab strip. Escape closes without a message.

#include <wx/textctrl.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/ui/BalloonDlg.h"

class CVRColorButton;
class IShellContext;

namespace korvell::balloons {

class CCustomerTabBalloon : public korvell::CBalloonDlg
{
public:
    static constexpr int TemplateId = 258;
    static constexpr int IDC_NAME = 1006;
    static constexpr int IDC_OK = 1;  // IDOK
    static constexpr int MaxNameLength = 50;

    CCustomerTabBalloon(wxWindow* owner, const IShellContext& context, HWND tabStrip);
    ~CCustomerTabBalloon() override;

    void SetNewTabMode();                            // mode 1, text string "Neuer Kundenname"
    void SetRenameMode(const wchar_t* currentName);  // mode 2
    void PopUp(const POINT* screenPoint) override;   // creates the window on first use
    void Hide();                                     // hides it when shown
    bool IsShown() const override;

    int Mode() const { return m_mode; }
    const CString& Text() const { return m_text; }
    // Enter and the OK button.
    void OnOK();

    // The name as it is sent: trimmed, and cut to 50 characters followed by "..." when longer.
    static CString PrepareName(const CString& typed);

protected:
    void OnInitDialog() override;
    // The agent types the tab's name into it.
    bool TakesKeyboard() const override { return true; }

private:
    void OnCharHook(wxKeyEvent& event);
    void SelectName();
    void SelectNameWhileActive();

    const IShellContext& m_context;
    HWND m_tabStrip;
    int m_mode = 1;
    CString m_text;
    wxTextCtrl* m_edit = nullptr;
    CVRColorButton* m_okButton = nullptr;
    bool m_selectOnActivate = false;
};

}  // namespace korvell::balloons
