#pragma once

// The vacancy and price check of one offer: asks the vacancy service (URL id 46) whether the
// offer is still available and at what price, keeps the answer's "Vacancy" object and answers
// its owner's questions about it.
//
// A dialog owns one checker and starts one check at a time on the UI thread. The request runs
// on a worker of the request framework (not the global request service, so a check never
// cancels a grid search), and its outcome reaches the owner window as
//   UM_CHECKRESULT  wParam 0, lParam an SVacancyCheckReply payload: the kept answer is new
//   UM_REQUESTDONE  wParam REQUESTDONE_WININET_ERROR (reply.code the WinINet number) or
//                   REQUESTDONE_OTHER_ERROR (an HTTP status, a framework failure, or
//                   FAILURE_NOT_JSON / FAILURE_NO_VACANCY for an answer without a vacancy)
// Each start takes a new generation: the answer or failure of an older check is dropped before
// it is posted, and the owner asks IsCurrent(reply.generation) for one already queued.
//
// The answer is written on the worker before the message is posted; the owner reads the
// accessors after UM_CHECKRESULT and before it starts the next check. A checker may be
// destroyed while its request runs: the request then delivers nothing.

#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include <json/value.h>

#include "common/RequestService.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// One flight segment of a vacancy answer.
class CFlightSegment
{
public:
    CString departureIata;
    CString departureName;
    CString destinationIata;
    CString destinationName;
    CString carrierCode;
    CString airlineName;
    CString flightNumber;
    // The clock times as the answer gives them (the offset is not applied); all zero when the
    // answer's time cannot be read.
    std::tm start{};
    std::tm end{};
};

// The flights of one vacancy answer.
class CVacancyFlights
{
public:
    bool IsEmpty() const { return inbound.empty() && outbound.empty(); }

    std::vector<CFlightSegment> inbound;
    std::vector<CFlightSegment> outbound;
};

// What a check sends of the logged-in session besides the ids given to the constructor.
struct SVacancyCheckSession
{
    CString country;     // the market, "&country="
    CString agencyName;  // "&agencyName="
    CString sessionId;   // "&SID="
    CString language;    // the language key of the URL directory ("LANG_GERMAN" ...)
};

// The payload of the checker's messages to its owner.
struct SVacancyCheckReply
{
    unsigned generation = 0;
    DWORD code = 0;  // 0 with UM_CHECKRESULT
};

class CNewXmlAvailabilityAndPriceChecker : public CServerCommunication
{
public:
    // reply.code of UM_REQUESTDONE for an answer that is no JSON, or JSON without "Vacancy".
    static constexpr DWORD FAILURE_NOT_JSON = 1003;
    static constexpr DWORD FAILURE_NO_VACANCY = 1004;
    // The travel-type codes a check accepts, and the charter-flight code among them.
    static constexpr int kFirstPort = 650;
    static constexpr int kLastPort = 658;
    static constexpr int kCharterFlightPort = 652;
    static constexpr DWORD kLowestKid = 100000;

    CNewXmlAvailabilityAndPriceChecker(HWND owner, const CString& cid, DWORD kid, int agencyId, int port,
        const CString& travellers, const CString& label);
    // Travellers empty and travel-type code 0 until SetTravellers and SetPort.
    CNewXmlAvailabilityAndPriceChecker(HWND owner, const CString& cid, DWORD kid, int agencyId, const CString& label);
    ~CNewXmlAvailabilityAndPriceChecker() override;
    CNewXmlAvailabilityAndPriceChecker(const CNewXmlAvailabilityAndPriceChecker&) = delete;
    CNewXmlAvailabilityAndPriceChecker& operator=(const CNewXmlAvailabilityAndPriceChecker&) = delete;

    void SetPort(int port) { m_port = port; }
    void SetTravellers(const CString& travellers) { m_travellers = travellers; }
    void SetSession(const SVacancyCheckSession& session) { m_session = session; }
    const CString& GetLabel() const { return m_label; }

    // CID non-empty, KID at least 100000, travellers non-empty, travel type 650..658.
    bool CanStart() const;
    // Forgets the kept answer, then sends the check; false (nothing sent) when CanStart fails
    // or the URL directory has no path for the check. termin and ruecktermin are seconds
    // since 1970 (departure and return).
    bool StartCheck(const CString& offerId, const CString& touroperator, int termin, int ruecktermin);
    bool StartCheckForNights(int start, int nights, const CString& offerId, const CString& touroperator);
    // The offer's date as the grids show it ("24.12.24", "24.12.2024", "24.12."); a date that
    // cannot be read starts no check and returns false.
    bool StartCheckForDate(const CString& offerId, const CString& touroperator, const CString& date, int nights);
    // Forgets the running check: its answer or failure is dropped.
    void Cancel();
    bool IsCurrent(unsigned generation) const;
    unsigned GetGeneration() const;

    // The answer text of the current check, on the request's worker thread.
    void OnServerResponse(LPCWSTR answer) override;
    // UM_CHECKPROGRESS (wParam the value) to the owner.
    void OnProgress(WPARAM progress) override;

    // Over the kept "Vacancy" object; each gives its default for an empty answer.
    bool IsAvailable() const;
    int GetStatus(int available, int notAvailable, int toConfirm, int undefined, int other) const;
    CString GetStatusText() const;
    int GetTotalPrice() const;
    Json::Value GetPriceInformation() const;
    Json::Value GetFlightJson() const;
    bool GetFlightDestination(CString& code, CString& name) const;
    CString GetCautionText() const;
    CString GetSessionId() const;
    // Appends the outbound and inbound segments; false only for an empty answer.
    bool GetFlights(CVacancyFlights& flights) const;
    bool HasAnswer() const;
    // The kept "Vacancy" object itself.
    const Json::Value& GetVacancyJson() const { return m_answer; }
    CString GetXmlModusName() const;
    static CString GetXmlTarget();

    // The query of a check, from "?requestVacancy=1" to "&Port=", every value percent-encoded.
    CString BuildQuery(const CString& offerId, const CString& touroperator, int termin, int ruecktermin) const;

    // "ddmmyy", "ddmmyyyy" or "ddmm" (points removed) as a date at local midnight; a year-less
    // date before `today`'s month is taken in the next year. nullopt when it is no date.
    static std::optional<std::tm> ParseOfferDate(const CString& digits, const std::tm& today);
    // The departure and return of a date text and a number of nights, relative to `today`.
    static bool ComputeTravelDates(
        const CString& date, int nights, const std::tm& today, int& termin, int& ruecktermin);
    // "YYYY-MM-DDTHH:MM:SS", optionally with ".f" to ".fff" and "Z" or "+HH:MM" / "-HH:MM"; the
    // clock time is kept as written. False (and all zero) for any other text.
    static bool ParseIsoDateTime(const CString& text, std::tm& out);

private:
    struct SLink;
    class CRequest;

    bool IsAnswerEmpty() const;
    void PostToOwner(UINT message, WPARAM kind, DWORD code) const;
    void ReportFailure(WPARAM kind, DWORD code);

    HWND m_owner;
    CString m_cid;
    CString m_travellers;
    CString m_label;
    DWORD m_kid;
    int m_agencyId;
    Json::Value m_answer;
    int m_port;
    SVacancyCheckSession m_session;
    std::shared_ptr<SLink> m_link;
};
