#include "shell/ui/CustomerTabBalloon.h"

#include <wx/sizer.h>

#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/MainWindow.h"
#include "application/ShellContext.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"

namespace korvell::balloons {

namespace {

CString NewTabText()
{
    CString text;
    LoadAppString(text, IDS_CUSTOMER_TAB_NEW_NAME);
    return text;
}

// The main window as the receiver of a new tab's name; none before it exists.
HWND MainWindowHandle(const IShellContext& context)
{
    const IMainWindow* main = context.MainWindow();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

CCustomerTabBalloon::CCustomerTabBalloon(wxWindow* owner, const IShellContext& context, HWND tabStrip)
    : CBalloonDlg(TemplateId, owner, CustomerTabBackground, RGB(0, 0, 0))
    , m_context(context)
    , m_tabStrip(tabStrip)
    , m_text(NewTabText())
{ }

CCustomerTabBalloon::~CCustomerTabBalloon() = default;

void CCustomerTabBalloon::OnInitDialog()
{
    wxPanel* content = Content();
    m_edit = new wxTextCtrl(content, IDC_NAME, wxEmptyString, wxDefaultPosition, wxSize(180, -1), wxTE_PROCESS_ENTER);
    CString okText;
    LoadAppString(okText, IDS_OK);
    m_okButton = new CVRColorButton(content, IDC_OK, ToWx(okText), wxDefaultPosition, wxSize(40, 22));
    m_okButton->SetBackgroundColor(CustomerTabBackground);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_edit, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(m_okButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 4);
    content->SetSizer(row);
    m_okButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
    m_edit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnOK(); });
    Bind(wxEVT_CHAR_HOOK, &CCustomerTabBalloon::OnCharHook, this);
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        // The desktop hands the keyboard over after the pop-up, and GTK then puts the caret at
        // the end: the name is selected again so that typing replaces it.
        if (event.GetActive() && m_selectOnActivate) {
            m_selectOnActivate = false;
            CallAfter([this] { SelectNameWhileActive(); });
        }
        event.Skip();
    });
}

void CCustomerTabBalloon::SelectName()
{
    m_edit->SetFocus();
    // The whole name selected with the caret at its end, where GTK scrolls the field to. (Moving
    // the caret by ShowPosition would end the selection, and typing would append to the name.)
    m_edit->SetSelection(m_edit->GetLastPosition(), 0);
}

// A selection put off until GTK has handed the keyboard over: focusing a field presents its window,
// so once the agent has gone on to another window the balloon must not take the keyboard back.
void CCustomerTabBalloon::SelectNameWhileActive()
{
    if (IsShown() && IsActive())
        SelectName();
}

void CCustomerTabBalloon::SetNewTabMode()
{
    m_mode = 1;
    m_text = NewTabText();
}

void CCustomerTabBalloon::SetRenameMode(const wchar_t* currentName)
{
    m_mode = 2;
    m_text = currentName;
}

void CCustomerTabBalloon::PopUp(const POINT* screenPoint)
{
    CBalloonDlg::PopUp(screenPoint);
    if (!HasWindow())
        return;
    m_edit->ChangeValue(ToWx(m_text));
    SelectName();
    // GTK gives a window just shown the focus later and then puts the caret at the end.
    CallAfter([this] { SelectNameWhileActive(); });
    m_selectOnActivate = !IsActive();
}

void CCustomerTabBalloon::Hide()
{
    if (HasWindow() && IsShown())
        CBalloonDlg::Hide();
}

bool CCustomerTabBalloon::IsShown() const
{
    return HasWindow() && CBalloonDlg::IsShown();
}

CString CCustomerTabBalloon::PrepareName(const CString& typed)
{
    CString name = typed;
    name.Trim();
    if (name.GetLength() > MaxNameLength)
        name = name.Left(MaxNameLength) + L"...";
    return name;
}

void CCustomerTabBalloon::OnOK()
{
    m_text = FromWx(m_edit->GetValue());
    const CString text = PrepareName(m_text);
    m_text = text;
    const HWND target = m_mode == 1 ? MainWindowHandle(m_context) : m_tabStrip;
    if (target != nullptr)
        SendMessage(target, UM_OPENCUSTOMERTAB, static_cast<WPARAM>(m_mode), reinterpret_cast<LPARAM>(&text));
    Hide();
}

void CCustomerTabBalloon::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        OnOK();
        break;
    case WXK_ESCAPE:
        Hide();
        break;
    default:
        event.Skip();
        break;
    }
}

}  // namespace korvell::balloons
