#pragma once

// The offer frame's hand-over, headless: where the offer goes for the chosen export type, the
// parameter text of an offer the page names itself (the multi-vacancy page), the export tracker's
// screen, the check of what the page hands over, and how the page's vacancy data fill the offer
// record that joins the vacancy list.
//
// The page is outside input: its booking session is taken only when it is a JSON object whose
// offer is the frame's offer and whose numbers are numbers, and the values it puts into a
// parameter text may not carry the text's separators.

#include <json/value.h>

#include "platform/CString.h"

class COfferRecord;

enum class EOfferTransferRoute
{
    None,            // nothing is sent (no target, an own-handling frame, no export type chosen)
    FlightForm,      // 25: the main window opens the scheduled-flight booking form
    ServiceCenter,   // 26: the offer record goes to the ServiceCenter
    OwnBookingMask,  // 100: the parameter text goes to the program's booking mask
    CrsExport,       // any other type: the export hub (reservation systems, the web booking mask)
};

class COfferFrameTransfer
{
public:
    static constexpr int kFlightFormExport = 25;
    static constexpr int kServiceCenterExport = 26;
    static constexpr int kOwnBookingMaskExport = 100;
    static constexpr int kIrisPlusExport = 10;
    // Export tracker screens of the frame's pages.
    static constexpr int kBookingPageScreen = 3;
    static constexpr int kMultiVacancyScreen = 4;
    static constexpr int kScheduledFlightTravelType = 652;

    static EOfferTransferRoute ChooseRoute(int exportType, bool ownHandling, bool hasCommandTarget);
    // 4 for the multi-vacancy page ("MultiVakanz" in the address), else 3.
    static int ScreenCode(const CString& url);
    // The tour operator of a page's "getVA" answer: the text before its first "-".
    static CString OperatorCode(const CString& answer);
    // "&Buchungs_ID=<id>&veranstalter=<operator answer>&OfferDestination=<destination>".
    static CString PageOfferParams(const CString& bookingId, const CString& operatorAnswer, const CString& destination);
    // A value the page puts into a parameter text: not empty, no "&", "=", line break or control
    // character.
    static bool IsPlainParamValue(const CString& value);

    // Checks the page's booking session (the answer of GETVELMOVACANCYDATA): a JSON object whose
    // "offerId" is `frameOfferId` (when the frame knows its offer), whose "travellers" are
    // ';'-separated whole numbers and whose "prices" hold numbers of at most a billion either
    // way. False with the reason for the log otherwise.
    static bool CheckVacancyData(const CString& answer, const CString& frameOfferId, CString& reason);

    // Fills the offer record from a booking session that CheckVacancyData accepted (session,
    // alternative flight, prices; read as UTF-8) and its raw vacancy answer (flight times at
    // ".Offer.Flight" for scheduled flights, else ".Offer.Package.Flight"; null when the path is
    // missing); an empty raw answer leaves the flight times. Without unit prices every traveller
    // gets a price 0.
    static void ApplyVacancyData(
        COfferRecord& record, const CString& vacancyData, const CString& rawVacancyData, int travelType);
};
