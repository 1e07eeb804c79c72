#pragma once

// What the offers rows look up in the session and its reference data while they are filled and
// read: names of operators and airports, the agency's prices and currency, the offer-type table,
// the operators' row colours and the travel types' tooltips.

#include <optional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class IOfferRowLookups
{
public:
    // What OperatorColour answers for an operator without a colour of its own.
    static constexpr COLORREF kNoColour = 0xFFFFFFFF;

    virtual ~IOfferRowLookups() = default;
    // The tooltip of a shown operator code: its entry in the operator list ("" when none).
    virtual CString OperatorTooltip(const CString& shownCode) const = 0;
    // The operator model's long name of a code.
    virtual CString OperatorName(const CString& code) const = 0;
    virtual bool AirportName(const CString& code, CString& name) const = 0;
    // The agency converts the prices it is sent (a price factor is set).
    virtual bool ConvertsPrices() const = 0;
    virtual CString ConvertedPrice(const CString& price) const = 0;
    virtual void CurrencyAffixes(CString& prefix, CString& suffix) const = 0;
    // The currency as its code ("EUR", "GBP", ...).
    virtual CString CurrencyCode() const = 0;
    // The offer-type letter of a booking id for a travel type ('-' when none matched).
    virtual wchar_t OfferTypeLetter(int bookingId, int travelType) const = 0;
    virtual COLORREF OperatorColour(const CString& shownCode) const = 0;
    virtual std::optional<CString> TravelTypeTooltip(const CString& operatorCode, const CString& travelType) const = 0;
};
