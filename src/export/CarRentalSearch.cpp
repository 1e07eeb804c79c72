/*
 * Runs one search over a connection that SetUp has prepared and reduces each ending to a status
 * and a log line. Run fetches the car list through Get and rules out failures in order: no
 * contact, HTTP error, unreadable text. Only then may it ask for conditions over the same
 * connection. Get closes the request it completed, while Run calls CloseHandles before every
 * return.
 */
#include "export/CarRentalSearch.h"

#include "net/SslConnection.h"

namespace {

// Sends a GET for `path`; the answer text, or nothing when the partner was not reached.
std::optional<std::wstring> Get(CSslConnection& connection, const CString& path, long& status)
{
    connection.SetRequestPath(path.GetString());
    // On this return `status` keeps the caller's value and CloseRequest is not called; Run's
    // CloseHandles follows.
    if (!connection.Connect() || !connection.SendHttpRequest(L"GET", L""))
        return std::nullopt;
    std::wstring answer;
    connection.ReadResponse(answer);
    status = connection.GetStatusCode();
    connection.CloseRequest();
    return answer;
}

// Codes below 400, redirects included, go on to the reader, which rejects a body without an XML
// declaration.
bool IsHttpError(long status)
{
    return status >= 400;
}

}  // namespace

void CCarRentalSearch::SetUp(CSslConnection& connection, const CString& host, int port)
{
    connection.SetSecure(false);
    connection.m_strServerName = host.GetString();
    connection.m_nPort = port;
    connection.m_strAgentName = L"Korvel";
    connection.m_strCertOrganisationalUnit = L"Korvell AG";
}

SCarRentalOutcome CCarRentalSearch::Run(
    CSslConnection& connection, const SCarRentalQuery& query, const CString& storedStation, const Log& log)
{
    SCarRentalOutcome outcome;
    const CString path = CCarRentalRequest::CarListPath(query);
    log(L"Mietwagen: Anfrage " + CCarRentalRequest::Redacted(path));
    const std::optional<std::wstring> answer = Get(connection, path, outcome.httpStatus);
    if (!answer) {
        CString line;
        line.Format(L"Mietwagen: Partner nicht erreicht (%lu)", connection.GetLastErrorCode());
        log(line);
        connection.CloseHandles();
        outcome.status = SCarRentalOutcome::EStatus::NotReached;
        return outcome;
    }
    if (IsHttpError(outcome.httpStatus)) {
        CString line;
        line.Format(L"Mietwagen: Partner antwortet mit HTTP %ld", outcome.httpStatus);
        log(line);
        connection.CloseHandles();
        outcome.status = SCarRentalOutcome::EStatus::ServerError;
        return outcome;
    }
    std::optional<SRentalCarList> list = CCarRentalAnswer::ReadCarList(*answer);
    if (!list) {
        log(L"Mietwagen: Antwort des Partners ist kein XML");
        connection.CloseHandles();
        outcome.status = SCarRentalOutcome::EStatus::Unreadable;
        return outcome;
    }
    outcome.list = std::move(*list);

    // The pickup is in upper case, so storedStation must be too, or the conditions are fetched
    // again. This step precedes the checks for a partner error and an empty list, so a new
    // station's conditions are requested in those cases as well.
    if (!outcome.list.pickup.IsEmpty() && outcome.list.pickup != storedStation) {
        SCarRentalQuery conditionsQuery = query;
        conditionsQuery.station = outcome.list.pickup;
        const CString conditionsPath = CCarRentalRequest::ConditionsPath(conditionsQuery);
        log(L"Mietwagen: Bedingungen " + CCarRentalRequest::Redacted(conditionsPath));
        outcome.conditionsAsked = true;
        // A separate status keeps outcome.httpStatus at the car list's value. A failed conditions
        // request does not change how the search ends.
        long status = 0;
        const std::optional<std::wstring> conditions = Get(connection, conditionsPath, status);
        if (conditions && !IsHttpError(status))
            outcome.conditions = CCarRentalAnswer::ReadConditions(*conditions);
        if (!outcome.conditions)
            log(L"Mietwagen: Bedingungen nicht lesbar");
    }
    connection.CloseHandles();

    // The partner's error outranks the cars: an answer with both ends as PartnerError, though the
    // cars stay in the outcome's list.
    if (!outcome.list.partnerError.IsEmpty()) {
        log(L"Mietwagen: Partner meldet " + outcome.list.partnerError);
        outcome.status = SCarRentalOutcome::EStatus::PartnerError;
    } else if (outcome.list.cars.empty()) {
        log(L"Mietwagen: keine Wagen");
        outcome.status = SCarRentalOutcome::EStatus::NoCars;
    } else {
        CString line;
        line.Format(L"Mietwagen: %d Wagen", static_cast<int>(outcome.list.cars.size()));
        log(line);
        outcome.status = SCarRentalOutcome::EStatus::Listed;
    }
    return outcome;
}
