#pragma once

// The offer that a vacancy check or the ServiceCenter hands to booking: the CRS export, the flight
// booking form and the trip page read it, the hand-overs fill and consume it. The application
// object owns one.
//
// Stand-in: the session JSON and the trip-page request are read and written with the members the
// hand-overs need; the full flight booking session (flights, accommodation) comes with the vacancy
// check.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CBookingOfferData
{
public:
    // Fills the record from a flight booking session ("sessionId", "flightId", "offerId",
    // "persons", "tourOperator", "hotelNumber", all strings). False for a text that is no JSON
    // object; the record is then empty.
    bool FromSessionJson(const CString& json);

    // The trip-page request: a JSON object of the export type's name, the market, the language,
    // the customer number, the application value and the session id with the offer. False
    // without an offer id.
    BOOL BuildPaginarRequest(CString& json, const CString& exportTypeName, const CString& country,
        const CString& languageKey, DWORD kid, const CString& number, const CString& sessionId) const;

    // Empties the flight id, the vacancy session id and the offer id.
    void ClearVacancySession();
    void Reset() { *this = CBookingOfferData(); }

    CString m_strOfferId;
    CString m_strTourOperator;
    CString m_strHotelNumber;
    CString m_strPersons;
    CString m_strFlightId;
    CString m_strVacancySessionId;
};
