#pragma once

// What a search bar starts for one offer outside the search form: the booking-request page a
// web page asks for (UM_EXTERNALMSG), the price and product comparisons of a grid row
// (UM_COMPAREOFFER), the ServiceCenter transfer dialog (RunSCTransfer) and the hand-over of one
// offer to the ServiceCenter (UM_SCEXPORT, from the comparisons and the offer pages).
//
// The booking-request page opens in the bar's booking-request frame (made on first use, then
// reused with its size and position). Every value of the page's offer description is
// percent-encoded where it enters the request URL.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferDlgBarBase;
class ISearchContext;
class COfferRecord;
class CMyFrame;

// The page's offer description (JSON members "port", "country", "travelers", "sid", "agent",
// "offerid", "touroperator", "destination", "xmluser", "termin", "ruecktermin").
struct SBookingPageOffer
{
    CString port, country, travelers, sessionId, agent, offerId, tourOperator, destination, xmlUser;
    long long departure = 0;
    long long returnDate = 0;
};

// What the program adds to the booking-request URL.
struct SBookingPageSession
{
    CString baseUrl;
    DWORD customerNumber = 0;
    CString userName;
    CString version;
    int subAgent = 0;
    CString userIdParam;  // "&benutzer_id=..."
    CString xmlMode;      // "xml_modus=" of vr.ini; empty: the page's "xmluser"
};

class COfferFollowUps
{
public:
    COfferFollowUps(COfferDlgBarBase& bar, ISearchContext& context);

    // The page's offer description (JSON); returns 0.
    LRESULT OnExternalMessage(const CString& text);
    // kind 1 price, 2 product, 3 product without marker, 4 product from a double click; returns 0.
    LRESULT OnCompareOffer(int kind, int row);
    // The remove-all use of the ServiceCenter transfer dialog; returns 1.
    int RunSCTransfer();
    // One offer to the ServiceCenter ("job=addSCOFFER", posted to the small-jobs script with the
    // bar as the answer's window; the bar hands the answer to OnServiceCenterAnswer). In the
    // British market the ServiceCenter page takes the offer instead and no answer comes. Returns
    // 0, -1 when the connection cannot be opened.
    LRESULT SendToServiceCenter(const COfferRecord& offer);
    // The server's answer: the ServiceCenter's new count (kept locally in the offers backup too),
    // or what the agent is told (update needed, limit reached, anything else).
    void OnServiceCenterAnswer(const CString& answer);

    // False when the text is no JSON object.
    static bool ReadOffer(const CString& text, SBookingPageOffer& offer);
    static CString BookingRequestUrl(const SBookingPageOffer& offer, const SBookingPageSession& session);
    // "&Buchungs_ID=..&veranstalter=..&OfferDestination=..&termin=%lld&ruecktermin=%lld"
    static CString OfferParams(const SBookingPageOffer& offer);
    // The offer record the booking-request frame shows: id, tour operator, travellers, travel type.
    static COfferRecord OfferRecord(const SBookingPageOffer& offer);

private:
    CMyFrame* BookingRequestFrame();
    int CheckedOperatorSets() const;
    // The transfer choice's item data when it is shown: 1 with transfer, 2 without, 0 else.
    int TransferItem() const;

    // The agent's note, message and log line for the ServiceCenter's reply to a transfer.
    void ShowServiceCenterAnswer(const CString& answer, const CString& name);
    void ShowServiceCenterMessage(const CString& text, UINT icon) const;

    COfferDlgBarBase& m_bar;
    ISearchContext& m_context;
    // The name of the offer waiting for the server's answer, for the note after the answer.
    CString m_pendingServiceCenterName;
};
