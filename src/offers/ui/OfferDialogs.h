#pragma once

// The offer dialogs the search bars run (IBarOfferDialogs): the ServiceCenter transfer in its
// remove-all use, the price and product comparisons and the kill-rule administration.

#include "search/ui/BarOfferDialogs.h"

class IOffersContext;

class COfferDialogs : public IBarOfferDialogs
{
public:
    explicit COfferDialogs(IOffersContext& context)
        : m_context(context)
    { }

    int RunServiceCenterTransfer(COfferDlgBarBase& bar) override;
    void RunPriceComparison(COfferDlgBarBase& bar, const SComparisonRequest& request) override;
    void RunProductComparison(COfferDlgBarBase& bar, const SComparisonRequest& request) override;
    void RunKillRules(COfferDlgBarBase& bar, const CString& searchParams) override;

private:
    IOffersContext& m_context;
};
