/*
 * Lets the user pick, by radio button, what becomes of a customer that a mid-office handed over,
 * with the customer's sheet shown alongside. The constructor builds the controls, sizes the
 * window, places everything by hand and then binds the events; DoModal runs the dialog and reports
 * how it ended. m_choices and m_radios run in parallel, the button at an index standing for the
 * choice at that index, so both must keep the same order and length for OnOk to find the right
 * value.
 */
#include "export/ui/NewCustomerDataDlg.h"

#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "shell/ShellStringIds.h"
#include "export/CustomerSheet.h"
#include "export/ui/CustomerSheetView.h"
#include "platform/WinTypes.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"

// The choices are copied into m_choices, so the caller's list need not outlive the constructor
// call.
CNewCustomerDataDlg::CNewCustomerDataDlg(wxWindow* parent, const CODR_MidOffice& midOffice,
    const CODR_MaskData& maskData, const std::vector<Choice>& choices)
    : wxDialog(parent, IDD, ToWx(LoadAppText(IDS_CUSTOMER_DATA_CAPTION)))
    , m_choices(choices)
{
    BuildControls(midOffice, maskData);
    SetClientSize(ConvertDialogToPixels(wxSize(473, 207)));
    // The size handler is bound only below, so the first placement has to be made by hand.
    Layout(GetClientSize());
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Layout(GetClientSize());
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
    // The hook sees a key before the focused control does. Enter confirms from everywhere except
    // the Cancel button, where it cancels; the other keys must be skipped on, or arrows and Tab
    // would stop working.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const wxWindow* focus = FindFocus();
        if (key == WXK_ESCAPE || ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && focus == m_cancel)) {
            EndModal(wxID_CANCEL);
        } else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            OnOk();
        } else {
            event.Skip();
        }
    });
    CentreOnParent();
}

std::string CNewCustomerDataDlg::CustomerRtf(const CODR_MaskData& maskData)
{
    return CustomerSheetRtf(maskData.m_customer);
}

void CNewCustomerDataDlg::BuildControls(const CODR_MidOffice& midOffice, const CODR_MaskData& maskData)
{
    CString text;
    text.Format(LoadAppText(IDS_CUSTOMER_DATA_MIDOFFICE).GetString(), midOffice.m_strSystemName.GetString());
    m_midOfficeGroup = new wxStaticBox(this, IDC_MIDOFFICE_GROUP, ToWx(text));
    m_customerGroup = new wxStaticBox(this, IDC_CUSTOMER_GROUP, ToWx(LoadAppText(IDS_CUSTOMER_DATA_GROUP)));
    text.Format(LoadAppText(IDS_CUSTOMER_DATA_NUMBER).GetString(), midOffice.m_strCustomerID.GetString());
    m_customerNumber = new wxStaticText(this, IDC_CUSTOMER_NUMBER, ToWx(text));

    m_customer = new CCustomerSheetView(this, IDC_CUSTOMER, maskData.m_customer);

    for (int i = 0; i < static_cast<int>(m_choices.size()); ++i) {
        // Only the first button opens a group; the following ones join it, so checking one clears
        // the others. Their ids count up from IDC_FIRST_CHOICE: 100, 101 and so on.
        auto* radio = new wxRadioButton(this, IDC_FIRST_CHOICE + i, ToWx(m_choices[i].label), wxDefaultPosition,
            wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radio->SetFont(m_midOfficeGroup->GetFont());
        m_radios.push_back(radio);
    }

    m_ok = new CVRColorButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)));
    m_ok->SetColors(0x009900, 0x009900, 0xAD00, 0x009900, 0xEFE8E5, 0xB7FFB7, 5, false, false);
    m_cancel = new CVRColorButton(this, wxID_CANCEL, ToWx(LoadAppText(IDS_CANCEL)));
    m_ok->Enable(!m_radios.empty());
    SetEscapeId(wxID_CANCEL);
    SetAffirmativeId(wxID_OK);
    // Checking the first button up front means OnOk finds a checked one whenever there are
    // choices.
    if (!m_radios.empty()) {
        m_radios.front()->SetValue(true);
        m_radios.front()->SetFocus();
    } else {
        m_cancel->SetFocus();
    }
}

void CNewCustomerDataDlg::Layout(const wxSize& client)
{
    if (m_ok == nullptr)
        return;
    const wxSize button = ConvertDialogToPixels(wxSize(50, 14));
    const int buttonTop = client.y - 10 - button.y;
    m_ok->SetSize(client.x - 10 - button.x, buttonTop, button.x, button.y);
    // Cancel sits 4 pixels left of OK: with a client width of 800 and buttons 100 wide, OK starts
    // at 690 and Cancel covers 586 to 686.
    m_cancel->SetSize(client.x - 10 - 2 * button.x - 4, buttonTop, button.x, button.y);

    const int groupHeight = buttonTop - 10 - 10;
    // The customer group keeps a fixed width of 250 at the right edge; this group takes what
    // remains, less the margins and a gap of 10 between the two.
    m_midOfficeGroup->SetSize(10, 10, std::max(client.x - 270 - 10, 80), groupHeight);
    const int customerLeft = client.x - 260;
    m_customerGroup->SetSize(customerLeft, 10, 250, groupHeight);

    const int staticHeight = m_customerNumber->GetBestSize().y;
    const int customerTop = 10 + staticHeight + 4;
    m_customerNumber->SetSize(customerLeft + 9, customerTop, 250 - 9 - 6, staticHeight);
    const int sheetTop = customerTop + staticHeight + 4;
    m_customer->SetSize(customerLeft + 9, sheetTop, 250 - 9 - 6, std::max(10 + groupHeight - 8 - sheetTop, 20));

    // The choices spread evenly over the inside of their group.
    const int n = static_cast<int>(m_radios.size());
    if (n == 0)
        return;
    const wxRect group = m_midOfficeGroup->GetRect();
    const int top = group.y + staticHeight + 4;
    const int freeHeight = group.GetBottom() - 8 - top;
    const int height = std::max(staticHeight, m_radios.front()->GetBestSize().y);
    // Each button gets an equal slot, with half the gap above it. With 200 pixels free and four
    // buttons of 20, the gap is 30 and they start 15, 65, 115 and 165 below top. When space runs
    // short the gap is 0 and they stand directly under each other.
    const int gap = std::max((freeHeight - n * height) / n, 0);
    for (int i = 0; i < n; ++i)
        m_radios[i]->SetSize(group.x + 9, top + i * (height + gap) + gap / 2, group.width - 9 - 8, height);
}

int CNewCustomerDataDlg::DoModal()
{
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

void CNewCustomerDataDlg::OnOk()
{
    // Without a checked button nothing happens and the dialog stays open, which also covers Enter
    // in a dialog without choices, where the key hook calls this despite the greyed OK.
    for (int i = 0; i < static_cast<int>(m_radios.size()); ++i) {
        if (m_radios[i]->GetValue()) {
            m_nChoice = m_choices[i].value;
            EndModal(wxID_OK);
            return;
        }
    }
}
