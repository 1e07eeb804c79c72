#include "export/ui/NewCustomerDataDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "platform/WinTypes.h"
#include "platform/wx/WxConversions.h"

namespace {

void AppendLine(CString& text, const CString& line)
{
    CString trimmed = line;
    if (trimmed.Trim().IsEmpty())
        return;
    if (!text.IsEmpty())
        text += L"\n";
    text += trimmed;
}

}  // namespace

CNewCustomerDataDlg::CNewCustomerDataDlg(wxWindow* parent, const CODR_MidOffice& midOffice,
    const CODR_MaskData& maskData, const std::vector<Choice>& choices)
    : wxDialog(parent, IDD, ToWx(LoadAppText(IDS_CUSTOMER_DATA_TITLE)))
    , m_choices(choices)
{
    auto* customer = new wxTextCtrl(this, IDC_CUSTOMER, ToWx(CustomerText(midOffice, maskData)), wxDefaultPosition,
        wxSize(360, 120), wxTE_MULTILINE | wxTE_READONLY);
    auto* prompt = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_CUSTOMER_DATA_CHOICE)));
    m_list = new wxListBox(this, IDC_CHOICES, wxDefaultPosition, wxSize(360, 110));
    for (const Choice& choice : m_choices)
        m_list->Append(ToWx(choice.label));
    if (!m_choices.empty())
        m_list->SetSelection(0);
    auto* ok = new wxButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWx(LoadAppText(IDS_CANCEL)));
    ok->SetDefault();
    ok->Enable(!m_choices.empty());
    Bind(wxEVT_BUTTON, &CNewCustomerDataDlg::OnOk, this, wxID_OK);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) { OnOk(event); });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(cancel, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(customer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(prompt, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(sizer);
    m_list->SetFocus();
    CentreOnParent();
}

int CNewCustomerDataDlg::DoModal()
{
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

void CNewCustomerDataDlg::OnOk(wxCommandEvent&)
{
    const int selection = m_list->GetSelection();
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_choices.size()))
        return;
    m_nChoice = m_choices[selection].value;
    EndModal(wxID_OK);
}

CString CNewCustomerDataDlg::CustomerText(const CODR_MidOffice& midOffice, const CODR_MaskData& maskData)
{
    const CODR_Customer& customer = maskData.m_customer;
    CString text;
    AppendLine(text, customer.DisplayName());
    AppendLine(text, customer.m_strAdditional);
    AppendLine(text, customer.m_strStreet);
    AppendLine(text, customer.m_strZipCode + L" " + customer.m_strLocation);
    AppendLine(text, customer.m_strTelephone);
    AppendLine(text, customer.m_strMobilePhone);
    AppendLine(text, customer.m_strEMail);
    AppendLine(text, midOffice.m_strCustomerID + L" " + midOffice.m_strOrderID);
    return text;
}
