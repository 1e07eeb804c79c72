#pragma once

class CTestServer;

// The car-rental partner's XML interface, served by a server of its own (the partner is not
// one of the program's hosts; velmora-testserver runs it on a second loopback port):
//
//   GET /opencar/XML/startxml.asp?AGENT_REF=<ref>&PASSWORD=<pw>&ACTION=car_list_info
//       &DISPLAY_LANGUAGE=GR&COUNTRY_OF_ORIGIN=GER&FROM_TIME=10:00&FROM_DATE=<dd.mm.yyyy>
//       &TO_DATE=<dd.mm.yyyy>&PICKUP=<station>
//     -> <?xml ...?><RESPONSE><PICKUP>station</PICKUP><VEHICLES><VEHICLE_DETAIL_AND_PRICE>
//        DESCRIPTION, SIPP_CODE, CAR_PERIOD_PRICE, CAR_PERIOD_PRICE_WITH_CANX,
//        CAR_PERIOD_PROMOTION_PRICE, CAR_PERIOD_PROMOTION_PRICE_WITH_CANX ...
//        Stations: "PMI" (three cars, the second without promotion prices and SIPP code), "NONE"
//        (no cars), "BROKEN" (an answer that is no XML), "FAIL" (HTTP 500); any other station
//        gets one car and is named back in upper case.
//   GET ...&ACTION=regional_conditions&...&PICKUP=<station>
//     -> SUPPLIER_CONDITION/TYP_OF_CONDITION and CONDITION_TEXT naming the station.
//
// A wrong AGENT_REF/PASSWORD pair, a date that is not dd.mm.yyyy or an unknown action gets
// <RESPONSE><ERROR>text</ERROR></RESPONSE>.
inline constexpr const char* kCarRentalAgentRef = "40711";
inline constexpr const char* kCarRentalPassword = "k7w2&q9=";

void RegisterCarRentalPartnerEndpoints(CTestServer& server);
