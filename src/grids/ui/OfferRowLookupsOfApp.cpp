#include "grids/ui/OfferRowLookupsOfApp.h"

#include "application/OfferViewApp.h"
#include "search/VAModel.h"

CString COfferRowLookupsOfApp::OperatorTooltip(const CString& shownCode) const
{
    if (const COfferViewApp* app = AfxGetApp()) {
        for (const KL_VERANSTALTER& entry : app->ReferenceData().m_veranstalter) {
            if (entry.text == shownCode)
                return entry.name;
        }
    }
    return {};
}

CString COfferRowLookupsOfApp::OperatorName(const CString& code) const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->ReferenceData().m_vaModel.GetOperatorName(code) : CString();
}

bool COfferRowLookupsOfApp::AirportName(const CString& code, CString& name) const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && app->GetAirportName(code, name);
}

bool COfferRowLookupsOfApp::ConvertsPrices() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr && app->Switches().m_dPriceFactor > 0;
}

CString COfferRowLookupsOfApp::ConvertedPrice(const CString& price) const
{
    CString converted = price;
    if (const COfferViewApp* app = AfxGetApp())
        app->ConvertPrice(converted, price, false);
    return converted;
}

void COfferRowLookupsOfApp::CurrencyAffixes(CString& prefix, CString& suffix) const
{
    if (const COfferViewApp* app = AfxGetApp())
        app->GetCurrencyAffixes(prefix, suffix);
}

CString COfferRowLookupsOfApp::CurrencyCode() const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->GetCurrencyCode(true) : CString(L"EUR");
}

wchar_t COfferRowLookupsOfApp::OfferTypeLetter(int bookingId, int travelType) const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->FindToepfeValue(bookingId, travelType) : L'-';
}

COLORREF COfferRowLookupsOfApp::OperatorColour(const CString& shownCode) const
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->GetVaColor(shownCode) : kNoColour;
}

std::optional<CString> COfferRowLookupsOfApp::TravelTypeTooltip(
    const CString& operatorCode, const CString& travelType) const
{
    const COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return std::nullopt;
    return app->ReferenceData().m_travelTypeTooltips.GetText(operatorCode, travelType, L"de");
}
