#pragma once

// The customer that a mid-office system hands over, shown to the agent with the choices of
// where the data goes (the web booking mask, a new customer tab or an existing one), one radio
// button each. Template 340. The customer sheet is the RTF of CRtfTemplate, shown read-only.
//
// OK takes the value of the checked choice; Cancel and Escape leave the choice at -1. Without
// choices there is nothing to take: OK stays greyed.

#include <wx/dialog.h>

#include <vector>

#include "net/ODR_MaskData.h"
#include "net/ODR_MidOffice.h"
#include "platform/CString.h"

class CVRColorButton;
class CCustomerSheetView;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;

class CNewCustomerDataDlg : public wxDialog
{
public:
    static constexpr int IDD = 340;
    static constexpr int IDC_MIDOFFICE_GROUP = 2287;
    static constexpr int IDC_CUSTOMER_NUMBER = 2288;
    static constexpr int IDC_CUSTOMER_GROUP = 2289;
    static constexpr int IDC_CUSTOMER = 2290;
    static constexpr int IDC_FIRST_CHOICE = 100;

    struct Choice
    {
        CString label;
        int value;
    };

    CNewCustomerDataDlg(wxWindow* parent, const CODR_MidOffice& midOffice, const CODR_MaskData& maskData,
        const std::vector<Choice>& choices);

    // IDOK or IDCANCEL; after IDOK the chosen entry's value is in m_nChoice.
    int DoModal();

    // The customer sheet as RTF, filled from the customer record.
    static std::string CustomerRtf(const CODR_MaskData& maskData);

    int m_nChoice = -1;

private:
    void BuildControls(const CODR_MidOffice& midOffice, const CODR_MaskData& maskData);
    void Layout(const wxSize& client);
    void OnOk();

    std::vector<Choice> m_choices;
    std::vector<wxRadioButton*> m_radios;
    wxStaticBox* m_midOfficeGroup = nullptr;
    wxStaticBox* m_customerGroup = nullptr;
    wxStaticText* m_customerNumber = nullptr;
    CCustomerSheetView* m_customer = nullptr;
    CVRColorButton* m_ok = nullptr;
    CVRColorButton* m_cancel = nullptr;
};
