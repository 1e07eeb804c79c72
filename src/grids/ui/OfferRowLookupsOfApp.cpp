/*
 * Answers the questions asked while offer rows are filled by passing them on to the application
 * context, its reference data and its switches. Nothing is cached, so a change in the context
 * shows at the next call.
 */
#include "grids/ui/OfferRowLookupsOfApp.h"

#include "application/GridsContext.h"
#include "search/VAModel.h"

// Walks the operator list and returns the name of the first entry whose text equals the shown code
// exactly. A code that is not listed gives an empty text.
CString COfferRowLookupsOfApp::OperatorTooltip(const CString& shownCode) const
{
    {
        for (const KL_VERANSTALTER& entry : m_context.ReferenceData().m_veranstalter) {
            if (entry.text == shownCode)
                return entry.name;
        }
    }
    return {};
}

CString COfferRowLookupsOfApp::OperatorName(const CString& code) const
{
    return m_context.ReferenceData().m_vaModel.GetOperatorName(code);
}

bool COfferRowLookupsOfApp::AirportName(const CString& code, CString& name) const
{
    return m_context.GetAirportName(code, name);
}

// A factor of 0 or less means that prices are shown as they came.
bool COfferRowLookupsOfApp::ConvertsPrices() const
{
    return m_context.Switches().m_dPriceFactor > 0;
}

CString COfferRowLookupsOfApp::ConvertedPrice(const CString& price) const
{
    // The result starts as the original price, so that price comes back if the conversion writes
    // nothing.
    CString converted = price;
    m_context.ConvertPrice(converted, price, false);
    return converted;
}

void COfferRowLookupsOfApp::CurrencyAffixes(CString& prefix, CString& suffix) const
{
    m_context.GetCurrencyAffixes(prefix, suffix);
}

CString COfferRowLookupsOfApp::CurrencyCode() const
{
    return m_context.GetCurrencyCode(true);
}

wchar_t COfferRowLookupsOfApp::OfferTypeLetter(int bookingId, int travelType) const
{
    return m_context.FindToepfeValue(bookingId, travelType);
}

COLORREF COfferRowLookupsOfApp::OperatorColour(const CString& shownCode) const
{
    return m_context.GetVaColor(shownCode);
}

// The tooltip language is fixed to German here, whatever the market.
std::optional<CString> COfferRowLookupsOfApp::TravelTypeTooltip(
    const CString& operatorCode, const CString& travelType) const
{
    return m_context.ReferenceData().m_travelTypeTooltips.GetText(operatorCode, travelType, L"de");
}
