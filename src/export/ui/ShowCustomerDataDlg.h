#pragma once

// The customer that a mid-office system handed over to a customer tab, shown again from the
// tab's menu ("Kundendaten"): the customer sheet (name, address, phone, mobile, e-mail) read-only
// in its group, and OK to close. The customer stays where it is; nothing is chosen here.

#include <wx/dialog.h>

#include "net/ODR_Customer.h"

class CCustomerSheetView;
class CVRColorButton;
class wxStaticBox;

class CShowCustomerDataDlg : public wxDialog
{
public:
    static constexpr int IDC_CUSTOMER_GROUP = 2289;
    static constexpr int IDC_CUSTOMER = 2290;

    CShowCustomerDataDlg(const CODR_Customer& customer, wxWindow* parent);

    // IDOK (OK, Enter) or IDCANCEL (Escape, the window's close box).
    int DoModal();

private:
    void Layout(const wxSize& client);

    wxStaticBox* m_group = nullptr;
    CCustomerSheetView* m_sheet = nullptr;
    CVRColorButton* m_ok = nullptr;
};
