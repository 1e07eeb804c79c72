/*
 * Runs a vacancy check in the background and answers questions about its result. StartCheck takes
 * a new generation, clears the kept answer and hands a CRequest to the request framework. The
 * request's callbacks go through Deliver, which lets a result through just while the checker
 * exists and the generation still matches. A good answer is stored in m_answer and then announced
 * to the owner window; a failure is logged and announced. The accessors look up JSON paths in
 * m_answer without locking, so they belong after the result message and before the next start. The
 * static date functions turn displayed dates and ISO times into calendar fields or seconds.
 */
#include "offers/NewXmlAvailabilityAndPriceChecker.h"

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <string>
#include <utility>

#include <json/reader.h>

#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "common/LeadingNumber.h"
#include "net/JsonText.h"
#include "common/WindowMessageIds.h"
#include "net/InternetSessionManager.h"
#include "net/JsonPath.h"
#include "net/SessionIdParameter.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "platform/WindowMessages.h"
#include "search/NameSearchChannel.h"

// What the checker and its running request share. The request outlives a checker that is
// destroyed while it runs; it then finds no checker and delivers nothing. The mutex is held
// while a request delivers, so the checker is not destroyed under it and a start (which takes
// a new generation and empties the answer) never interleaves with a delivery.
struct CNewXmlAvailabilityAndPriceChecker::SLink
{
    std::mutex mutex;
    // Set by the checker's constructor and cleared by its destructor; null tells a late request
    // that nobody is left to receive its result.
    CNewXmlAvailabilityAndPriceChecker* checker = nullptr;
    // Raised by StartCheck and Cancel. A request whose own number no longer equals this one is out
    // of date.
    unsigned generation = 0;
};

// One check on the request framework; the framework deletes it after its last callback.
class CNewXmlAvailabilityAndPriceChecker::CRequest : public CInternetSessionManager::CRequestBase
{
public:
    CRequest(std::shared_ptr<SLink> link, unsigned generation)
        : m_link(std::move(link))
        , m_generation(generation)
    {
        m_strHeaders = GetBuiltInAuthorizationHeader() + L"\r\n";
    }

    // The text is converted before Deliver takes the lock, so the UI thread is not held up by that
    // work. The action may capture the local text by reference because Deliver runs it before
    // returning.
    void OnResponse(CHttpFile& file) override
    {
        // Whatever type the server names: the answer is read as JSON text.
        std::wstring text = Utf8ToWide(file.ReadAll());
        DecodeNonAsciiCharacterReferences(text);
        Deliver([&text](CNewXmlAvailabilityAndPriceChecker& checker) { checker.OnServerResponse(text.c_str()); });
    }
    void OnError(DWORD code) override
    {
        Deliver([code](CNewXmlAvailabilityAndPriceChecker& checker) {
            checker.ReportFailure(REQUESTDONE_WININET_ERROR, code);
        });
    }
    void OnFailure(int code) override
    {
        Deliver([code](CNewXmlAvailabilityAndPriceChecker& checker) {
            checker.ReportFailure(REQUESTDONE_OTHER_ERROR, static_cast<DWORD>(code));
        });
    }
    // The HTTP status travels as the code under the same message kind as framework failures and
    // unusable answers.
    void OnHttpStatus(DWORD status, CHttpFile&) override
    {
        Deliver([status](CNewXmlAvailabilityAndPriceChecker& checker) {
            checker.ReportFailure(REQUESTDONE_OTHER_ERROR, status);
        });
    }

private:
    // The action runs with the link's mutex held, and std::mutex is not recursive. Code reached
    // from here must therefore not call StartCheck, Cancel, IsCurrent or GetGeneration, which lock
    // the same mutex and would block forever.
    template <class Action> void Deliver(Action action)
    {
        std::lock_guard lock(m_link->mutex);
        if (m_link->checker != nullptr && m_link->generation == m_generation)
            action(*m_link->checker);
    }

    // Shared ownership keeps the mutex alive for a request that finishes after the checker is
    // gone.
    std::shared_ptr<SLink> m_link;
    unsigned m_generation;
};

namespace {

CString Text(const Json::Value& root, std::string_view path)
{
    return CString(JsonPathWString(root, std::wstring(), path));
}

CString Encoded(const CString& value)
{
    std::string out;
    UrlEncode(WideToUtf8(value.Std()), out);
    return CString(Utf8ToWide(out));
}

// The long long parameter takes both the unsigned customer id and the signed dates without
// changing their value.
CString Decimal(long long value)
{
    return CString(std::to_wstring(value));
}

// The leading integer of a price ("1347.50" is 1347); a number is cut to its integer part.
int LeadingPrice(const Json::Value& value)
{
    if (value.isString())
        return ReadLeadingInt(Utf8ToWide(value.asString()));
    // Converting a double outside the range of int is undefined behaviour, so the value is clamped
    // first: 3000000000 becomes 2147483647.
    if (value.isNumeric())
        return static_cast<int>(std::clamp(value.asDouble(), -2147483648.0, 2147483647.0));
    // Null, which is also what a missing path yields, ends here as 0.
    return 0;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month is tested before it is used as an index. The extra day is added for February of a leap
// year, so 29.2.2024 passes and 29.2.2023 does not.
bool IsCalendarDate(int day, int month, int year)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || month < 1 || month > 12 || day < 1)
        return false;
    return day <= kDays[month - 1] + ((month == 2 && IsLeapYear(year)) ? 1 : 0);
}

// `count` decimal digits at `pos`.
bool ReadDigits(std::wstring_view text, std::size_t pos, std::size_t count, int& value)
{
    // A range that runs past the end fails before anything is written. A wrong character found
    // later leaves the digits read so far in value, so callers must not use it after false.
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    return true;
}

// A segment's outbound or inbound list: an array, or one segment as a single object.
void AppendSegments(const Json::Value& list, std::vector<CFlightSegment>& out);

CFlightSegment ReadFlightSegment(const Json::Value& segment)
{
    CFlightSegment read;
    read.departureIata = Text(segment, ".DepartureAirport.IataCode.VALUE");
    read.departureName = Text(segment, ".DepartureAirport.VALUE");
    read.destinationIata = Text(segment, ".DestinationAirport.IataCode.VALUE");
    read.destinationName = Text(segment, ".DestinationAirport.VALUE");
    read.carrierCode = Text(segment, ".Airline.CarrierCode.VALUE");
    read.airlineName = Text(segment, ".Airline.VALUE");
    read.flightNumber = Text(segment, ".FlightNumber.VALUE");
    // The result is not needed: a time that cannot be read leaves the field all zero, and the
    // segment is kept with its other data.
    CNewXmlAvailabilityAndPriceChecker::ParseIsoDateTime(Text(segment, ".FlightDateTimeSpan.Start.VALUE"), read.start);
    CNewXmlAvailabilityAndPriceChecker::ParseIsoDateTime(Text(segment, ".FlightDateTimeSpan.End.VALUE"), read.end);
    return read;
}

void AppendSegments(const Json::Value& list, std::vector<CFlightSegment>& out)
{
    if (list.isArray()) {
        for (const Json::Value& segment : list)
            out.push_back(ReadFlightSegment(segment));
    } else if (list.isObject()) {
        // Anything that is neither an array nor an object, such as the null of a missing path,
        // adds no segment.
        out.push_back(ReadFlightSegment(list));
    }
}

}  // namespace

CNewXmlAvailabilityAndPriceChecker::CNewXmlAvailabilityAndPriceChecker(
    HWND owner, const CString& cid, DWORD kid, int agencyId, int port, const CString& travellers, const CString& label)
    : m_owner(owner)
    , m_cid(cid)
    , m_travellers(travellers)
    , m_label(label)
    , m_kid(kid)
    , m_agencyId(agencyId)
    , m_port(port)
    , m_link(std::make_shared<SLink>())
{
    // The link now holds this object's address, which is one reason why the class cannot be
    // copied.
    m_link->checker = this;
}

CNewXmlAvailabilityAndPriceChecker::CNewXmlAvailabilityAndPriceChecker(
    HWND owner, const CString& cid, DWORD kid, int agencyId, const CString& label)
    : CNewXmlAvailabilityAndPriceChecker(owner, cid, kid, agencyId, 0, CString(), label)
{ }

// Taking the lock waits for a delivery in progress to finish. Afterwards a request still running
// sees null and drops its result, while its own shared pointer keeps the link alive.
CNewXmlAvailabilityAndPriceChecker::~CNewXmlAvailabilityAndPriceChecker()
{
    std::lock_guard lock(m_link->mutex);
    m_link->checker = nullptr;
}

bool CNewXmlAvailabilityAndPriceChecker::CanStart() const
{
    return !m_cid.IsEmpty() && m_kid >= kLowestKid && !m_travellers.IsEmpty() && m_port >= kFirstPort &&
        m_port <= kLastPort;
}

// Neither the network request nor the kept answer is touched; the request runs to its end and
// Deliver then discards the result.
void CNewXmlAvailabilityAndPriceChecker::Cancel()
{
    std::lock_guard lock(m_link->mutex);
    ++m_link->generation;
}

// For messages that were already in the owner's queue when a newer check started; Deliver cannot
// hold those back any more.
bool CNewXmlAvailabilityAndPriceChecker::IsCurrent(unsigned generation) const
{
    std::lock_guard lock(m_link->mutex);
    return m_link->generation == generation;
}

unsigned CNewXmlAvailabilityAndPriceChecker::GetGeneration() const
{
    std::lock_guard lock(m_link->mutex);
    return m_link->generation;
}

bool CNewXmlAvailabilityAndPriceChecker::StartCheck(
    const CString& offerId, const CString& touroperator, int termin, int ruecktermin)
{
    unsigned generation = 0;
    {
        // A refused check forgets the previous answer too, and the previous check with it.
        std::lock_guard lock(m_link->mutex);
        // The number is copied under the lock so that the request carries exactly the generation
        // of this start.
        generation = ++m_link->generation;
        m_answer.clear();
    }
    if (!CanStart())
        return false;
    CString path;
    if (!CUrlDirectory::Instance().GetPath(URLID_VACANCYCHECK, path, m_session.country, m_session.language))
        return false;
    // Created after the last early return, because from here on the framework is responsible for
    // deleting it. The full URL is built on the calling thread, so the worker does not read the
    // checker's settings.
    auto* request = new CRequest(m_link, generation);
    request->SetUrl(
        CNameSearchChannel::ConnectionRootUrl() + path + BuildQuery(offerId, touroperator, termin, ruecktermin));
    return CInternetSessionManager::Instance().SendRequestAsync(request);
}

// The return is the departure plus 86400 seconds for each night: 7 nights add 604800.
bool CNewXmlAvailabilityAndPriceChecker::StartCheckForNights(
    int start, int nights, const CString& offerId, const CString& touroperator)
{
    return StartCheck(offerId, touroperator, start, start + nights * 86400);
}

bool CNewXmlAvailabilityAndPriceChecker::StartCheckForDate(
    const CString& offerId, const CString& touroperator, const CString& date, int nights)
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    int termin = 0;
    int ruecktermin = 0;
    if (!ComputeTravelDates(date, nights, today, termin, ruecktermin)) {
        // A check for the 1st of January 1970 would only ask the server a question it cannot
        // answer; the owner hears of the bad date instead.
        Cancel();
        // Cancel locks and unlocks the mutex itself, so this lock can be taken only after it
        // returns. No old result can slip in between, since the generation has already moved on.
        // No message is posted on this path; the false result is the sole sign.
        std::lock_guard lock(m_link->mutex);
        m_answer.clear();
        return false;
    }
    return StartCheck(offerId, touroperator, termin, ruecktermin);
}

// Free text goes through Encoded; numbers and the two fixed modus names contain nothing that needs
// escaping. Reads the members as they are now, so the setters have to be called before the start.
CString CNewXmlAvailabilityAndPriceChecker::BuildQuery(
    const CString& offerId, const CString& touroperator, int termin, int ruecktermin) const
{
    CString query = L"?requestVacancy=1";
    query += L"&CID=" + Encoded(m_cid);
    query += L"&country=" + Encoded(m_session.country);
    query += L"&Travellers=" + Encoded(m_travellers);
    query += L"&agencyName=" + Encoded(m_session.agencyName);
    query += L"&KID=" + Decimal(m_kid);
    query += L"&xmlRequestParamAgencyid=" + Decimal(m_agencyId);
    query += L"&XmlModus=" + GetXmlModusName();
    query += L"&XmlTarget=" + Encoded(GetXmlTarget());
    query += L"&OfferID=" + Encoded(offerId);
    query += L"&Operator=" + Encoded(touroperator);
    AppendSessionId(query, m_session.sessionId);
    query += L"&termin=" + Decimal(termin);
    query += L"&ruecktermin=" + Decimal(ruecktermin);
    query += L"&Port=" + Decimal(m_port);
    return query;
}

// When called for a request, this runs on the worker with the link's mutex held. A failure leaves
// m_answer as StartCheck cleared it, so the accessors then give their defaults.
void CNewXmlAvailabilityAndPriceChecker::OnServerResponse(LPCWSTR answer)
{
    Json::Value root;
    std::string errors;
    // A null pointer is treated as empty text, which does not parse and is reported as
    // FAILURE_NOT_JSON.
    const std::string utf8 = WideToUtf8(answer != nullptr ? std::wstring_view(answer) : std::wstring_view());
    // The object test has to come before isMember, which JsonCpp does not allow on arrays or plain
    // values.
    if (!ParseJsonText(utf8, root, errors) || !root.isObject()) {
        ReportFailure(REQUESTDONE_OTHER_ERROR, FAILURE_NOT_JSON);
        return;
    }
    if (!root.isMember("Vacancy")) {
        ReportFailure(REQUESTDONE_OTHER_ERROR, FAILURE_NO_VACANCY);
        return;
    }
    // Stored before the message is posted, since the owner may read the answer as soon as the
    // message arrives.
    m_answer = root["Vacancy"];
    PostToOwner(UM_CHECKRESULT, 0, 0);
}

// Unlike the results, progress is sent synchronously and without a generation: the calling thread
// waits until the window has handled it.
void CNewXmlAvailabilityAndPriceChecker::OnProgress(WPARAM progress)
{
    if (m_owner != nullptr)
        SendMessage(m_owner, UM_CHECKPROGRESS, progress, 0);
}

// The log line is written even when there is no owner window to tell.
void CNewXmlAvailabilityAndPriceChecker::ReportFailure(WPARAM kind, DWORD code)
{
    CString line;
    line.Format(L"Vacancy check (%s) failed: %u", m_label.GetString(), static_cast<unsigned>(code));
    WriteApplicationLog(line, false, false);
    PostToOwner(UM_REQUESTDONE, kind, code);
}

// Reads the generation without locking because Deliver already holds the mutex on the way here.
// The message must be posted, not sent: a worker waiting for the UI thread while that thread waits
// for the mutex in StartCheck would deadlock.
void CNewXmlAvailabilityAndPriceChecker::PostToOwner(UINT message, WPARAM kind, DWORD code) const
{
    if (m_owner != nullptr)
        PostMessage(m_owner, message, kind, CMessagePayload::Of(SVacancyCheckReply{m_link->generation, code}));
}

// Both forms of emptiness occur: the value is null before the first answer, and clear() on an
// object leaves an empty object, not null.
bool CNewXmlAvailabilityAndPriceChecker::IsAnswerEmpty() const
{
    return m_answer.isNull() || ((m_answer.isObject() || m_answer.isArray()) && m_answer.empty());
}

bool CNewXmlAvailabilityAndPriceChecker::HasAnswer() const
{
    return !IsAnswerEmpty();
}

// An offer that still has to be confirmed counts as available here; GetStatus keeps the two apart.
bool CNewXmlAvailabilityAndPriceChecker::IsAvailable() const
{
    const CString status = Text(m_answer, ".Status.Status.VALUE");
    return status.CompareNoCase(L"Available") == 0 || status.CompareNoCase(L"ToConfirm") == 0;
}

// The caller supplies the number for each status, for instance its own icon or text ids. A missing
// or unknown status gives other.
int CNewXmlAvailabilityAndPriceChecker::GetStatus(
    int available, int notAvailable, int toConfirm, int undefined, int other) const
{
    const CString status = Text(m_answer, ".Status.Status.VALUE");
    if (status.CompareNoCase(L"Available") == 0)
        return available;
    if (status.CompareNoCase(L"NotAvailable") == 0)
        return notAvailable;
    if (status.CompareNoCase(L"ToConfirm") == 0)
        return toConfirm;
    if (status.CompareNoCase(L"Undefined") == 0)
        return undefined;
    return other;
}

CString CNewXmlAvailabilityAndPriceChecker::GetStatusText() const
{
    return Text(m_answer, ".Status.StatusText.VALUE");
}

// A missing price also reads as 0, so 0 alone does not tell that a price was given.
int CNewXmlAvailabilityAndPriceChecker::GetTotalPrice() const
{
    return LeadingPrice(JsonPathValueOr(m_answer, Json::Value(), ".PriceInformation.TotalPrice.Amount.VALUE"));
}

Json::Value CNewXmlAvailabilityAndPriceChecker::GetPriceInformation() const
{
    if (IsAnswerEmpty())
        return Json::Value();
    return JsonPathValueOr(m_answer, Json::Value(), ".PriceInformation");
}

Json::Value CNewXmlAvailabilityAndPriceChecker::GetFlightJson() const
{
    if (IsAnswerEmpty())
        return Json::Value();
    // The place of the flight in the answer depends on the travel type: 652 has it directly below
    // the offer, the others below the package. It is the port set now that counts, so it must not
    // change between the check and the reading.
    return JsonPathValueOr(
        m_answer, Json::Value(), m_port == kCharterFlightPort ? ".Offer.Flight" : ".Offer.Package.Flight");
}

// For an empty answer both outputs stay untouched. Otherwise both are overwritten, even when one
// of them turns out empty and the result is false.
bool CNewXmlAvailabilityAndPriceChecker::GetFlightDestination(CString& code, CString& name) const
{
    if (IsAnswerEmpty())
        return false;
    const Json::Value flight = GetFlightJson();
    code = Text(flight, ".OutboundFlightSegments.DestinationAirport.IataCode.VALUE");
    name = Text(flight, ".OutboundFlightSegments.DestinationAirport.VALUE");
    return !code.IsEmpty() && !name.IsEmpty();
}

// Joins the texts of the cautions whose type begins with a capital B, one per line. Types "B1",
// "A", "B2" with texts x, y, z give x and z on two lines.
CString CNewXmlAvailabilityAndPriceChecker::GetCautionText() const
{
    if (IsAnswerEmpty())
        return CString();
    const Json::Value cautions = JsonPathValueOr(m_answer, Json::Value(), ".Cautions.Caution");
    // One caution may come as a single object instead of a list of one.
    std::vector<const Json::Value*> list;
    if (cautions.isArray()) {
        // At most the first 100 entries are looked at. The list holds pointers into the local
        // cautions value, which outlives it.
        for (Json::ArrayIndex i = 0; i < cautions.size() && i < 100; ++i)
            list.push_back(&cautions[i]);
    } else if (cautions.isObject()) {
        list.push_back(&cautions);
    }
    CString text;
    for (const Json::Value* caution : list) {
        const CString type = Text(*caution, ".Type.VALUE");
        // A caution without a type ends the reading, and later ones are not looked at; one with a
        // different type is merely skipped.
        if (type.IsEmpty())
            break;
        if (type[0] != L'B')
            continue;
        const CString cautionText = Text(*caution, ".VALUE");
        if (!text.IsEmpty() && !cautionText.IsEmpty())
            text += L"\n";
        text += cautionText;
    }
    return text;
}

CString CNewXmlAvailabilityAndPriceChecker::GetSessionId() const
{
    return Text(m_answer, ".SessionID.VALUE");
}

// Segments are added to what the caller passes in, so a reused object has to be emptied first.
// True means that there was an answer, not that it contained flights.
bool CNewXmlAvailabilityAndPriceChecker::GetFlights(CVacancyFlights& flights) const
{
    if (IsAnswerEmpty())
        return false;
    const Json::Value flight = GetFlightJson();
    AppendSegments(JsonPathValueOr(flight, Json::Value(), ".OutboundFlightSegments.FlightSegment"), flights.outbound);
    AppendSegments(JsonPathValueOr(flight, Json::Value(), ".InboundFlightSegments.FlightSegment"), flights.inbound);
    return true;
}

CString CNewXmlAvailabilityAndPriceChecker::GetXmlModusName() const
{
    return m_port == kCharterFlightPort ? L"SAIR" : L"DEFAULT";
}

// Falls back to the fixed name when the setting cannot be read or is empty, so the query parameter
// is not left blank.
CString CNewXmlAvailabilityAndPriceChecker::GetXmlTarget()
{
    CString target;
    if (ReadXmlTarget(target) && !target.IsEmpty())
        return target;
    return L"produktion";
}

std::optional<std::tm> CNewXmlAvailabilityAndPriceChecker::ParseOfferDate(const CString& digits, const std::tm& today)
{
    std::wstring text = digits.Std();
    if (text.size() < 3)
        return std::nullopt;
    const int currentYear = today.tm_year + 1900;
    const bool withoutYear = text.size() == 4;
    // Brings the usual forms to eight digits: in 2024 both "2412" and "241224" become "24122024".
    // The year is then read from the last four characters.
    if (text.size() < 6)
        text += std::to_wstring(currentYear);
    else if (text.size() == 6)
        text.insert(4, L"20");
    int day = 0;
    int month = 0;
    int year = 0;
    if (!ReadDigits(text, 0, 2, day) || !ReadDigits(text, 2, 2, month) || !ReadDigits(text, text.size() - 4, 4, year))
        return std::nullopt;
    if (!IsCalendarDate(day, month, year)) {
        // A year-less 29 February after February of a common year: next year's, if it has one.
        if (day == 29 && month == 2 && today.tm_mon > 1 && IsCalendarDate(29, 2, currentYear + 1))
            year = currentYear + 1;
        else
            return std::nullopt;
    }
    // Whole months are compared and the day is ignored: in November 2024 "0503" becomes 5 March
    // 2025, while "0111" stays in 2024. A year already moved on by the leap-day case no longer
    // equals the current one and is not raised twice.
    if (withoutYear && year == currentYear && month - 1 < today.tm_mon)
        ++year;
    std::tm date{};
    date.tm_mday = day;
    date.tm_mon = month - 1;
    date.tm_year = year - 1900;
    date.tm_isdst = -1;  // local midnight, in summer time as in winter
    return date;
}

bool CNewXmlAvailabilityAndPriceChecker::ComputeTravelDates(
    const CString& date, int nights, const std::tm& today, int& termin, int& ruecktermin)
{
    CString digits = date;
    // "24.12.24" becomes "241224" and "24.12." becomes "2412", the forms ParseOfferDate expects.
    digits.Remove(L'.');
    std::optional<std::tm> parsed = ParseOfferDate(digits, today);
    if (!parsed)
        return false;
    // mktime reads the fields as local time and may adjust them, which is why parsed is not const.
    // On a bad date the function has already returned with both outputs unchanged.
    termin = static_cast<int>(std::mktime(&*parsed));
    ruecktermin = termin + nights * 86400;
    return true;
}

bool CNewXmlAvailabilityAndPriceChecker::ParseIsoDateTime(const CString& text, std::tm& out)
{
    // Cleared before any test, so each early return leaves the all-zero value that callers rely
    // on.
    out = std::tm{};
    const std::wstring_view s = text.Std();
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The length test stands first because the fixed positions up to 18 are read after it; &&
    // stops at the first mismatch.
    const bool dateAndTime = s.size() >= 19 && ReadDigits(s, 0, 4, year) && s[4] == L'-' &&
        ReadDigits(s, 5, 2, month) && s[7] == L'-' && ReadDigits(s, 8, 2, day) && s[10] == L'T' &&
        ReadDigits(s, 11, 2, hour) && s[13] == L':' && ReadDigits(s, 14, 2, minute) && s[16] == L':' &&
        ReadDigits(s, 17, 2, second);
    if (!dateAndTime)
        return false;
    std::size_t pos = 19;
    if (pos < s.size() && s[pos] == L'.') {
        std::size_t fraction = 0;
        // Takes at most three digits. A fourth one stays unread and makes the final position test
        // fail, so ".123" is accepted and ".1234" is not.
        while (pos + 1 + fraction < s.size() && std::iswdigit(s[pos + 1 + fraction]) && fraction < 3)
            ++fraction;
        if (fraction == 0)
            return false;
        pos += 1 + fraction;
    }
    // The offset, if any, is read and not applied: the time stays the local time of the airport.
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (pos < s.size() && s[pos] == L'Z')
        ++pos;
    else if (pos < s.size() && (s[pos] == L'+' || s[pos] == L'-')) {
        // A sign must be followed by two digits, a colon and two digits; together with the sign
        // these are the six characters skipped below.
        if (!ReadDigits(s, pos + 1, 2, offsetHours) || pos + 3 >= s.size() || s[pos + 3] != L':' ||
            !ReadDigits(s, pos + 4, 2, offsetMinutes))
            return false;
        pos += 6;
    }
    // Anything left after the optional fraction and offset makes the whole text invalid.
    if (pos != s.size())
        return false;
    // std::tm counts years from 1900 and months from 0: "2024-12-24T08:05:00" gives year 124 and
    // month 11. Weekday, day of the year and the summer time flag stay 0.
    out.tm_year = year - 1900;
    out.tm_mon = month - 1;
    out.tm_mday = day;
    out.tm_hour = hour;
    out.tm_min = minute;
    out.tm_sec = second;
    return true;
}
