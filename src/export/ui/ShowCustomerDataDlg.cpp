/*
 * Shows one customer's sheet read-only in a modal dialog that can only be closed. The constructor
 * creates the controls, places them through Layout and binds the events, with a later size event
 * leading to Layout again. DoModal then runs the dialog and turns the wx result into IDOK or
 * IDCANCEL.
 */
#include "export/ui/ShowCustomerDataDlg.h"

#include <wx/statbox.h>

#include <algorithm>

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "export/ui/CustomerSheetView.h"
#include "platform/WinTypes.h"
#include "platform/wx/WxConversions.h"
#include "shell/ShellStringIds.h"
#include "shell/ui/ColourButton.h"

CShowCustomerDataDlg::CShowCustomerDataDlg(const CODR_Customer& customer, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(LoadAppText(IDS_CUSTOMER_DATA_TITLE)))
{
    const wxString groupText = ToWx(LoadAppText(IDS_CUSTOMER_DATA_GROUP));
    m_group = new wxStaticBox(this, IDC_CUSTOMER_GROUP, groupText);
    m_sheet = new CCustomerSheetView(this, IDC_CUSTOMER, customer);
    // The sheet has no label of its own: screen readers take the group's.
    m_sheet->SetName(groupText);
    m_ok = new CVRColorButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)));
    m_ok->SetColors(0x009900, 0x009900, 0xAD00, 0x009900, 0xEFE8E5, 0xB7FFB7, 5, false, false);
    SetAffirmativeId(wxID_OK);
    SetEscapeId(wxID_CANCEL);

    SetClientSize(ConvertDialogToPixels(wxSize(230, 120)));
    // Called directly because the size handler is not bound until the next statement.
    Layout(GetClientSize());
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Layout(GetClientSize());
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, wxID_OK);
    // There is no Cancel button that Escape could press, so the hook ends the dialog itself; keys
    // it does not use are passed on to the focused control.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_ESCAPE)
            EndModal(wxID_CANCEL);
        else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
            EndModal(wxID_OK);
        else
            event.Skip();
    });
    m_ok->SetFocus();
    CentreOnParent();
}

void CShowCustomerDataDlg::Layout(const wxSize& client)
{
    if (m_ok == nullptr)
        return;
    const wxSize button = ConvertDialogToPixels(wxSize(50, 14));
    const int buttonTop = client.y - 10 - button.y;
    m_ok->SetSize(client.x - 10 - button.x, buttonTop, button.x, button.y);

    // The lower limits here and below keep widths and heights positive when the window is made
    // very small.
    const int groupHeight = std::max(buttonTop - 10 - 10, 40);
    m_group->SetSize(10, 10, std::max(client.x - 20, 60), groupHeight);
    // Inside the group, below its caption.
    const int captionHeight = m_group->GetTextExtent(m_group->GetLabel()).y;
    // With a caption 15 high and a group 200 high, the sheet starts at 29 and is 173 high, ending
    // 8 pixels above the group's lower edge.
    const int sheetTop = 10 + captionHeight + 4;
    m_sheet->SetSize(
        10 + 9, sheetTop, std::max(client.x - 20 - 9 - 6, 20), std::max(10 + groupHeight - 8 - sheetTop, 20));
}

int CShowCustomerDataDlg::DoModal()
{
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}
