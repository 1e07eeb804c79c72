/*
 * Puts the application context behind the IOfferRowLookups interface, so that code working on
 * offer rows can depend on the interface alone. The look-ups are const and the object has no state
 * of its own beyond the reference to the context.
 */
#pragma once

// The offers rows' look-ups answered from the application's session and reference data.

#include "grids/OfferRowLookups.h"

class IGridsContext;

class COfferRowLookupsOfApp final : public IOfferRowLookups
{
public:
    explicit COfferRowLookupsOfApp(const IGridsContext& context)
        : m_context(context)
    { }

    CString OperatorTooltip(const CString& shownCode) const override;
    CString OperatorName(const CString& code) const override;
    bool AirportName(const CString& code, CString& name) const override;
    bool ConvertsPrices() const override;
    CString ConvertedPrice(const CString& price) const override;
    void CurrencyAffixes(CString& prefix, CString& suffix) const override;
    CString CurrencyCode() const override;
    wchar_t OfferTypeLetter(int bookingId, int travelType) const override;
    COLORREF OperatorColour(const CString& shownCode) const override;
    std::optional<CString> TravelTypeTooltip(const CString& operatorCode, const CString& travelType) const override;

private:
    // Borrowed, not owned: the context must live longer than this object.
    const IGridsContext& m_context;
};
