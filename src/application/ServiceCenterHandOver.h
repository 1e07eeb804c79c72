#pragma once

// What the ServiceCenter page hands to a reservation system (window.external.PrayerSCHandover):
// a JSON text with "VRExportId" (the export type as decimal text) and "port" (the travel-type
// code), which also carries the flight booking session.

#include "platform/CString.h"

class CBookingOfferData;

class CServiceCenterHandOver
{
public:
    static constexpr int FlightBookingForm = 25;

    // False when the text is no JSON object; the page learns that nothing was handed over. The
    // text is read as UTF-8 of the page's string, never narrowed character by character.
    bool Parse(const CString& text);

    int ExportType() const { return m_exportType; }
    const CString& Port() const { return m_port; }
    // An export to a reservation system: a positive type other than the flight form, and a port.
    bool StartsExport() const { return m_exportType > 0 && m_exportType != FlightBookingForm && !m_port.IsEmpty(); }
    // "&port=…&Buchungs_ID=…&veranstalter=…[&IFF=…][&personen=…]" of the booking-offer data, values
    // percent-encoded.
    CString ExportParameters(const CBookingOfferData& offer) const;

private:
    int m_exportType = 0;
    CString m_port;
};
