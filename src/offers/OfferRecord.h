#pragma once

// The record of one offer: a hotel (or holiday home, or flight package) at one departure date
// with one tour operator, room, meal plan, duration, airports, travellers and price. The result
// grids fill it from their rows when the agent acts on an offer; the vacancy list, the
// comparisons and the ServiceCenter transfer keep copies. A plain value: a copy owns all its
// parts, the flight times included.

#include <json/value.h>

#include <string>

#include "offers/OfferPrices.h"
#include "offers/OfferTransferText.h"
#include "platform/CString.h"

class COfferRecord
{
public:
    // Empties the record for its next offer. The offer's place in the region tree (TopRegion,
    // ZielGebietsKenner), its travel and program type (ServicePart2, ServicePart3) and the flight
    // times of its last vacancy answer stay: the one who reuses the record fills them anew or
    // keeps what it knew.
    void Reset();
    // The non-empty ';'-parts of `personen`.
    int CountTravellers() const;
    // The parts of `personen` equal to 25.
    int CountAdults() const;
    // Takes "sessionId", "alternativeFlightId" ("0" for none) and the "prices" object of the
    // booking page's UTF-8 JSON text. False, with the record unchanged, when one of them is missing.
    bool ApplyPriceJson(const std::string& json);
    // The text in which this offer goes to the ServiceCenter. The JSON forms are real JSON in
    // UTF-8 terms (quotes and backslashes escaped, every character kept); the sender URL-encodes
    // the text as a whole.
    CString FormatForTransfer(ETransferForm form) const;
    // For a channel of 8-bit characters only: each character above 255 but the euro sign becomes
    // "_uSharp_d;".
    static void EscapeForTransfer(CString& text);

    int iff = 0;
    int vakanz = 0;  // 1 available, 0 not available, 2 to be confirmed, 3 undefined
    int port = 0;    // the travel-type code
    int TopRegion = 0;
    int ZielGebietsKenner = 0;  // the region id
    int GiataID = 0;
    CString meerblick;
    CString OfferID;
    CString kunde;  // the customer tab's caption
    CString vera;
    CString veralang;
    CString region;
    CString reiseziel;
    CString datum;  // "%d.%m.%y"
    CString wochentag;
    CString dauer;
    CString hfl;
    CString hfl_lang;
    CString zfl;
    CString zfl_lang;
    CString zielort;
    CString hotelname;
    CString sterne;
    CString zimmer;
    CString zimmerlang;
    CString verpflegung;
    CString verplang;
    CString leistung;
    CString BaString;
    COfferPrices prices;
    CString Laender_Ref_ID;
    CString Hotelbewertung;
    CString DepartureSeconds;
    CString ServicePart2;  // the offer's travel type ("reiseart")
    CString ServicePart3;  // the offer's program type ("pg_art")
    CString CRS_CODE;
    CString personen;  // one age per traveller, ';'-separated, 25 = adult
    CString Zusatzleistungen;
    CString VakanzSessionId;
    CString FlightId;
    int XmlModus = 0;
    bool IsScheduledFlight = false;
    Json::Value FlightTimes;  // the flight part of the last vacancy answer; null before
};
