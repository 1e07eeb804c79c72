// What pages, protocol URLs and the desk application hand to the main window, read as they come:
// web-start URLs (with the fixed forms' search record), booking starts, market-place and
// ServiceCenter texts, desk requests, offer-data queries and the page bridge's requests. None
// may crash, hang or read past its text; a booking start only ever carries a numeric customer
// number, and a bridge request never decodes without the process token.
//   ./build-fuzz/bin/fuzz_HandOverRequestsFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <json/value.h>

#include "FuzzWideInput.h"
#include "application/BookingStartRequest.h"
#include "application/ExternalSearchRequest.h"
#include "application/MarketplaceHandOver.h"
#include "application/ServiceCenterHandOver.h"
#include "application/WebStartRecord.h"
#include "application/WebStartRequest.h"
#include "net/ODR_OfferData.h"
#include "search/ODDLGDATA.h"
#include "shell/FormPost.h"
#include "shell/PageBridgeProtocol.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString text(FuzzWideInput(data, size));
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    CWebStartRequest::Context context;
    context.lookupPath = L"vr-scripts/api/littlejobs.php";
    context.sessionId = L"S1";
    CWebStartRequest webStart(text, context);
    static_cast<void>(CWebStartRecord::NormaliseWebStartRecord(text, nullptr));

    CBookingStartRequest bookingStart;
    if (bookingStart.Parse(text))
        Check(bookingStart.BookingParameters().Find(L"&action=9&header=-1&Buchungs_ID=") == 0);

    CMarketplaceHandOver marketplace;
    if (marketplace.Parse(text) == CMarketplaceHandOver::Result::Ok) {
        ODDLGDATA form;
        marketplace.ApplyToForm(form, L"654");
    }
    CServiceCenterHandOver serviceCenter;
    static_cast<void>(serviceCenter.Parse(text));
    static_cast<void>(CExternalSearchRequest::Parse(text));

    CODR_OfferData offer;
    offer.ParseUrlQuery(text);
    offer.ReadUrlQuery(text);

    CPageBridgeProtocol::SRequest call;
    Check(!CPageBridgeProtocol::DecodeRequest(bytes, "no-such-token", call) ||
        bytes.find("no-such-token") != std::string::npos);
    static_cast<void>(CFormPost::SubmittingDocument("http://127.0.0.1/post", bytes));
    return 0;
}
