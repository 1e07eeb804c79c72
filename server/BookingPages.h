#pragma once

#include <memory>

class CTestServer;
class CWebPagesData;

// The booking pages the search bar opens in its booking-request frame, and small pages of the
// web tabs and news panels whose scripts send page commands.
//
//   /vr-scripts/vakanzweiche_5.2.0.php   vacancy and booking-request page (URL id 20)
//   /orvado/vakanz3103.php               the same for the French market (URL id 18)
//   /vr-scripts/MultiVakanz5073.php      the multi-vacancy page (URL id 19)
//
// On load the page reports its offer's status through window.external.PrayVacancyStatusChanged(0,
// {"offerId": <Buchungs_ID>, "status": s, "unitpices": "<price>;<price>", "touroperator":
// <veranstalter>}) and its size through
// PrayResize(0, {"width":800,"height":600}). The status follows Buchungs_ID % 4 like the vacancy
// check: 0 "0" available, 1 "1" booked out, 2 "2" to be confirmed, 3 "9" unknown; an id that is
// no number counts as 0. The prices are the vacancy check's for the offer and the travellers of
// "personen" (two adults without; CSearchOfferPrices: a search offer's own price per adult, found
// by "country", "port" and Buchungs_ID). Functions the
// program (and tests) call:
//   KLVMQuerVergleich(data)  title "KLVM_QUERVERGLEICH#<Buchungs_ID>#<data>#x#x#800:600"
//   KLVMVakanzClose()        title "KLVM_VAKANZ_CLOSE"
//   KLVMBookingRequest()     window.external.SendMessage(0, <the offer's JSON description>)
//   getBID(), getVA()        the offer's Buchungs_ID, its veranstalter + "-1"
//   GETVELMOVACANCYDATA()    the booking session: session "VS-<id>", the query's offer, travellers
//                            (personen), tour operator, travel type (port), flights between the
//                            offer's departure airport (else FRA) and OfferDestination from
//                            termin, a stay of the offer's days (else 7), and the prices above
//                            ("pageoffer=<id>" makes it name another offer)
//   GETVELMORAWVACANCYDATA() the raw vacancy answer: the flights at .Offer.Flight (port 652) or
//                            .Offer.Package.Flight
// On load, before its status, the page reports the offer type (PrayOfferType): "27", a
// scheduled flight, for an offer asked with "XMLModus=SAIR" (the one-way flights' source), or
// the type that "offertype=<t>" names; other offers report none.
// A request with an Authorization header must carry the program's Basic credential (else 401).
//
//   /pages/commands?cmds=<c1>|<c2>...   a page that sets its title to each command in turn
//                                       (web tabs, news panels: "KLVM_NEWOFFERCOUNT#3", ...)
// `pages` tells each session's language, in which the vacancy page names what it received (the
// offer, its flights, travellers, whether it can be booked, the prices); none: German.
void RegisterBookingPagesEndpoints(CTestServer& server, std::shared_ptr<const CWebPagesData> pages = nullptr);
