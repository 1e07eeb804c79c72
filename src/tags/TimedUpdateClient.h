#pragma once

// One kind of data that the login and the periodic cache-age update keep current from the
// server (the two tag stores; the hotel comments hook in the same way). The login query carries
// each client's change query, the login answer and the periodic answer each client's member.

#include <cstdint>
#include <string>

#include <json/json.h>

#include "platform/CString.h"

class CSessionContext;

class ITimedUpdateClient
{
public:
    virtual ~ITimedUpdateClient() = default;
    // The member of the client in request bodies and answers ("hoteltags" ...).
    virtual std::string GetMemberName() const = 0;
    // Learns the session of a login (session id, owner) and loads its cache.
    virtual void AttachSession(const CSessionContext& session) = 0;
    // The "&..." change query of the login (the current owner's ages).
    virtual CString GetChangedAfterQuery() = 0;
    // Applies the client's member of the login answer, made against the login query's ages.
    virtual void ApplyLoginUpdate(const Json::Value& member, std::wstring& log) = 0;
    // Adds the member with the current ages to the body of the periodic request; returns the
    // owner of those ages, which the request hands back with the answer.
    virtual std::uint32_t AddCacheAges(Json::Value& body) = 0;
    // Applies the client's member of a periodic answer; on the request's worker thread. The
    // answer belongs to the session that asked, whose owner AddCacheAges returned: when the
    // client's owner is another one by now, nothing of it is applied and a new request is due.
    virtual void ApplyUpdate(const Json::Value& member, std::uint32_t queriedOwner) = 0;
    // True once an answer could not be applied as a whole and a new request should follow.
    virtual bool TakeNeedsUpdate() = 0;
    // Empties the client's cache and its age, so that the next update is whole.
    virtual void ClearCache() { }
};
