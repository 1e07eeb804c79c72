#pragma once

// What a search bar starts for one offer outside the search form: the booking-request page a
// web page asks for (UM_EXTERNALMSG), the price and product comparisons of a grid row
// (UM_COMPAREOFFER) and the ServiceCenter transfer dialog (RunSCTransfer).

#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferDlgBarBase;

class COfferFollowUps
{
public:
    explicit COfferFollowUps(COfferDlgBarBase& bar);

    // The page's offer description (JSON); returns 0.
    LRESULT OnExternalMessage(const CString& text);
    // kind 1 price, 2 product, 3 product without marker, 4 product from a double click; returns 0.
    LRESULT OnCompareOffer(int kind, int row);
    // The remove-all use of the ServiceCenter transfer dialog; returns 1.
    int RunSCTransfer();

private:
    COfferDlgBarBase& m_bar;
};
