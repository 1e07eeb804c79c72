#pragma once

// One search of the car-rental dialog against the partner: the car list of the station and
// period, and, when the partner names another station than the one shown, that station's
// regional conditions on the same connection. Blocking; the dialog runs it on a worker.
//
// Each way it can end has its own outcome, so the agent gets its own text for each and the log
// its own line: the partner not reached, an HTTP error, an answer that is no XML, a refusal
// ("ERROR"), no cars, or the list.

#include <functional>
#include <optional>

#include "export/CarRentalAnswer.h"
#include "export/CarRentalRequest.h"

class CSslConnection;

struct SCarRentalOutcome
{
    enum class EStatus
    {
        Listed,
        NoCars,
        PartnerError,
        Unreadable,
        ServerError,
        NotReached
    };
    EStatus status = EStatus::NotReached;
    long httpStatus = 0;
    SRentalCarList list;
    // Set when the conditions were asked for: their text, or nothing when they failed.
    bool conditionsAsked = false;
    std::optional<CString> conditions;
};

class CCarRentalSearch
{
public:
    using Log = std::function<void(const CString& line)>;

    // `storedStation` is the station whose conditions the dialog shows already.
    static SCarRentalOutcome Run(
        CSslConnection& connection, const SCarRentalQuery& query, const CString& storedStation, const Log& log);

    // Prepares a connection to the partner: plain HTTP, the product's agent string.
    static void SetUp(CSslConnection& connection, const CString& host, int port);
};
