#pragma once

// The read-only view of a customer sheet (CustomerSheetRtf) in the customer dialogs: the sheet
// as HTML on the dialog's face colour, in the dialog's font, scrolling when it does not fit.

#include <wx/html/htmlwin.h>

#include "net/ODR_Customer.h"

class CCustomerSheetView : public wxHtmlWindow
{
public:
    CCustomerSheetView(wxWindow* parent, int id, const CODR_Customer& customer);
};
