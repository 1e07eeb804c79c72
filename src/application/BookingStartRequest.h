#pragma once

// A protocol URL that opens a booking in the terminal booking mask ("velmora:D|<booking id>|…"):
// after the first ":" the fields D, booking id, (unused), customer number, "tolog=" + Base64 of
// "user:password", travel-type code; separated by "|" or its escape "%7C".

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CBookingStartRequest
{
public:
    // False when the URL is no booking start: no ":", field 0 not "D", or a customer number that
    // is not a number.
    bool Parse(const CString& url);

    DWORD Kid() const { return m_kid; }
    bool CarriesLogin() const { return m_carriesLogin; }
    const CString& User() const { return m_user; }
    const CString& Password() const { return m_password; }
    const CString& BookingId() const { return m_bookingId; }
    // "&action=9&header=-1&Buchungs_ID=<id>[&port=<code>]"; the id percent-encoded, the port only
    // when it is a number.
    CString BookingParameters() const;

private:
    DWORD m_kid = 0;
    bool m_carriesLogin = false;
    CString m_user;
    CString m_password;
    CString m_bookingId;
    CString m_port;
};
