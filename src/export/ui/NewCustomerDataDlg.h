#pragma once

// The customer that a booking page hands over, shown to the agent with the choices of where the
// data goes (the web booking mask, a new customer tab or an existing one). Template 340.
//
// Stand-in: the customer's data as plain text and the choices as a list; the formatted customer
// sheet comes with the booking masks.

#include <wx/dialog.h>

#include <vector>

#include "net/ODR_MaskData.h"
#include "net/ODR_MidOffice.h"
#include "platform/CString.h"

class wxListBox;

class CNewCustomerDataDlg : public wxDialog
{
public:
    static constexpr int IDD = 340;
    static constexpr int IDC_CUSTOMER = 1001;
    static constexpr int IDC_CHOICES = 1002;

    struct Choice
    {
        CString label;
        int value;
    };

    CNewCustomerDataDlg(wxWindow* parent, const CODR_MidOffice& midOffice, const CODR_MaskData& maskData,
        const std::vector<Choice>& choices);

    // IDOK or IDCANCEL; after IDOK the chosen entry's value is in m_nChoice.
    int DoModal();

    // The customer as the dialog shows it: name, address, phone numbers, e-mail, then the
    // mid-office customer and order.
    static CString CustomerText(const CODR_MidOffice& midOffice, const CODR_MaskData& maskData);

    int m_nChoice = 0;

private:
    void OnOk(wxCommandEvent& event);

    std::vector<Choice> m_choices;
    wxListBox* m_list = nullptr;
};
