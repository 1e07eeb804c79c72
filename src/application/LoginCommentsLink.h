#pragma once

// Hands the login answer's member "commented_hotels" to the hotel comments, which apply it
// against the age (and sub-agency) of their login query.

#include <string>

#include "application/LoginFollowUps.h"
#include "tags/TimedUpdateClient.h"

class CLoginCommentsLink : public ILoginCommentedHotels
{
public:
    explicit CLoginCommentsLink(ITimedUpdateClient& client)
        : m_client(client)
    { }

    void ApplyCommentedHotels(const Json::Value& commentedHotels) override
    {
        std::wstring log;
        m_client.ApplyLoginUpdate(commentedHotels, log);
    }

private:
    ITimedUpdateClient& m_client;
};
