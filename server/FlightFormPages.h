#pragma once

#include <json/value.h>

#include <string>

class CTestServer;

// The scheduled-flight booking form, as the program's flight-form plug-in opens it.
//
//   POST /klvelmoapplications/bookingmaskflight/public/index/   (form field SID)
//       the form page; the log line notes "sid-fp=<fingerprint>" of the posted session id
//       (never the id) and the request's Content-Type. Without SID: 403.
//       The page defines KLVRTRANSFER2BM(text), which posts each offer it is handed to
//       .../public/offer and counts them in its title ("offers <n>"), and calls
//       window.external.PageLoaded() once loaded.
//   POST /klvelmoapplications/bookingmaskflight/public/offer    (body: the offer JSON)
//       the page's log of a received offer: "offer OfferId=... Travellers=... XmlModus=...
//       showPriceDetails=n ShowInvoicePriceDetails=n session-fp=..." or "offer unreadable";
//       the answer is the offer in words (OfferSummary), which the page shows as its form.
void RegisterFlightFormEndpoints(CTestServer& server);

// What the form shows of an offer, in words: "flight" (route, day and time, flight number and
// operator of the one-way answer that listed the offer id), "travellers" (adults and children
// with their ages), "price" (the listed fare per adult and the total, children at half),
// "mode" and "session" (whether a vacancy session came; never the id).
Json::Value OfferSummary(const Json::Value& offer);

// The fingerprint the log shows for a session id: the first 12 hex digits of its SHA-256.
std::string SessionFingerprint(const std::string& sessionId);
