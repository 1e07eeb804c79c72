#pragma once

// Saving the agent's tour-operator sets on the server (the settings service, URL id 38):
//
//   GET <settings service>?action=save_sets&for=agency|office&sets=<code>;<bits>|<code>;<bits>...&SID=<session>
//
// with the program's Basic authorisation. Every operator with a code is sent, also one in no set
// (bits 0); bits 1, 2, 4 are the sets 1 to 3. "agency" saves for every office of the agency and
// is sent only where the session lets this user manage the agency's sets.
//
// The answer decides: "OK" saved; "ERROR..." the server refused (its text goes to the log);
// an empty or other answer, or a failed transfer, is no save. The caller changes the
// tour-operator model only after a save.

#include <functional>
#include <vector>

#include "platform/CString.h"
#include "search/TourOperatorEntry.h"

class COperatorSetSave
{
public:
    enum class EOutcome
    {
        Saved,
        Refused,     // the server answered with an error
        Empty,       // the answer was empty
        Unreadable,  // an answer of another form
        Failed,      // no answer: transfer failure or HTTP status
    };

    struct SResult
    {
        EOutcome outcome = EOutcome::Failed;
        CString detail;  // the server's error text, the transfer's error number, or the answer's start
    };

    // The operators of hotel-only and package searches, each once by code, in code order; an
    // operator in both lists comes from `hotelOnly`. Both lists are in code order.
    static std::vector<CTourOperatorEntry> UniteOperators(
        const std::vector<CTourOperatorEntry>& hotelOnly, const std::vector<CTourOperatorEntry>& package);

    // The query after the service's path. Codes are percent-encoded so that no code can add a
    // parameter; the separators stay as they are.
    static CString BuildQuery(const std::vector<CTourOperatorEntry>& entries, bool forAgency, const CString& sessionId);
    static SResult ReadAnswer(const std::string& answer);

    using AnswerHandler = std::function<void(const SResult&)>;
    // Sends on a worker of the request framework, which calls `onAnswer` once with the outcome,
    // on that worker. False when no worker could start (`onAnswer` then heard a failure).
    static bool SendAsync(const CString& serviceUrl, const CString& query, AnswerHandler onAnswer);
};
