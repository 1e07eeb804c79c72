#include "application/WebStartLoginDecision.h"

#include "application/ApplicationStringIds.h"
#include "application/WebStartRequest.h"

namespace {

using Kind = CWebStartRequest::Kind;

bool NamesOtherAgent(const CWebStartRequest& request, const CWebStartLoginDecision::SSession& session)
{
    return request.Agency() != session.agency || request.User() != session.user;
}

// An agency login logs in whenever it names an agency; a search start when nobody is logged in,
// or another agent unless the URL leaves the search to whoever is logged in ("useuser").
bool WantsLogin(const CWebStartRequest& request, const CWebStartLoginDecision::SSession& session)
{
    switch (request.GetKind()) {
    case Kind::AgencyLogin:
        return !request.Agency().IsEmpty();
    case Kind::SearchStart:
        return !session.loggedIn ||
            (NamesOtherAgent(request, session) && (request.Options() & WebStartOption::UseUser) == 0);
    case Kind::WebMaskStart:
    case Kind::None:
        break;
    }
    return false;
}

// The login dialog starts by itself only with all three parts.
bool SendsCredentials(const CWebStartRequest& request)
{
    return !request.User().IsEmpty() && !request.Password().IsEmpty() && !request.Agency().IsEmpty();
}

}  // namespace

CWebStartLoginDecision CWebStartLoginDecision::Decide(
    const CWebStartRequest& request, bool fromPage, const SSession& session)
{
    if (!WantsLogin(request, session))
        return {EOutcome::NoLogin};
    if (session.loginRunning)
        return {EOutcome::Busy};
    if (fromPage) {
        if (request.GetKind() == Kind::SearchStart && !request.User().IsEmpty())
            return {EOutcome::Ask, IDS_CONFIRM_PROTOCOL_LOGIN, true};
        return {EOutcome::Ask, IDS_CONFIRM_PROTOCOL_START};
    }
    if (SendsCredentials(request) && (!session.loggedIn || NamesOtherAgent(request, session)))
        return {EOutcome::Ask, IDS_CONFIRM_LINK_LOGIN, true};
    return {EOutcome::Login};
}
