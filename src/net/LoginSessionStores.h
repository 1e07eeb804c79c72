#pragma once

// What the login does with the tag stores and the hotel comments: once the login answer is
// accepted they learn the session (ids, owners) and load their caches; the inventory query
// carries their change queries. The tags subsystem implements it and the application hands it
// to the login; a login without it skips both.

#include "net/SessionContext.h"
#include "platform/CString.h"

class ILoginSessionStores
{
public:
    virtual ~ILoginSessionStores() = default;
    // Agency tags, hotel tags and comments, in that order: the session id; then the agency
    // id as owner of the agency tags, the sub-agency id as owner of the hotel tags and as the
    // comments' sub-agency; then each loads its cache.
    virtual void AttachSession(const CSessionContext& session) = 0;
    // "&..." change queries of the hotel tags, the hotel comments and the agency tags, in
    // that order, each percent-encoded by its store.
    virtual CString ChangedAfterQueries() const = 0;
};
