#pragma once

// The modal offer dialogs a search bar runs: the ServiceCenter transfer, the price and product
// comparisons and the kill-rule administration. They are windows of the offers library, which
// lies above the search bars, so the application hands their runner to the search windows'
// context at start (ISearchContext::SetOfferDialogs); without one the bar logs the request and
// runs nothing.

#include <cstdint>

#include "offers/OfferRecord.h"
#include "platform/CString.h"

class COfferDlgBarBase;

// A comparison the bar prepared for the offer of a grid row.
struct SComparisonRequest
{
    int kind = 0;         // 1 price, 2 product, 3 product without marker, 4 product from a double click
    int row = 0;          // the sender's grid row, handed on unchanged
    CString url;          // price comparison: the search-service URL followed by the request text
    CString requestText;  // the request text ("&KID=...&VRF_...")
    COfferRecord offer;   // filled from the current rows of the result grids
    std::int64_t departure = 0;
    int duration = 0;
    CString caption;          // product comparison: "Produktvergleich - <hotel>, <stars>* - ..."
    int context = -1;         // product comparison: 6 for kind 3, else -1
    bool transfer = false;    // product comparison: the transfer choice asks for transfers
    int operatorSetBits = 0;  // product comparison: the checked operator sets (1, 2, 4)
};

class IBarOfferDialogs
{
public:
    virtual ~IBarOfferDialogs() = default;
    // The ServiceCenter transfer dialog in its remove-all use; returns 1.
    virtual int RunServiceCenterTransfer(COfferDlgBarBase& bar) = 0;
    virtual void RunPriceComparison(COfferDlgBarBase& bar, const SComparisonRequest& request) = 0;
    virtual void RunProductComparison(COfferDlgBarBase& bar, const SComparisonRequest& request) = 0;
    // The kill-rule administration with its search parameter string.
    virtual void RunKillRules(COfferDlgBarBase& bar, const CString& searchParams) = 0;
};
