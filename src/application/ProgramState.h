#pragma once

// The program's own state: its version and language, the server addresses of the connection,
// and the URLs waiting to be shown (web splash, a hand-over from a second start).

#include <string>

#include "common/LanguageChoice.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SProgramState
{
    CString m_strVersion;
    CString m_strLanguage;
    LCID m_localeId = 0;
    CString m_strServerRoot;
    CString m_strSearchUrl;
    CString m_strConnectUrl;
    CString m_strConnectBase;
    std::wstring m_strWebSplashUrl;
    CString m_strPendingUrl;
    // The booking the agent works on: its id ("Buchungs_ID"), process number ("Vorgangnr") and
    // brand ("Marke"); the admin tool opens on them.
    CString m_strBookingId;
    CString m_strProcessNumber;
    CString m_strBrand;
    // The panel area of the hotels view, shared with the page commands of the search bar: a
    // "Bewertung" tab is shown, a "Hotel" tab is shown, a hotel page is active in the news panel.
    bool m_bRatingTabShown = false;
    bool m_bHotelTabShown = false;
    bool m_bHotelPageShown = false;
};
