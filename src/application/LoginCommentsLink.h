#pragma once

// Hands the login answer's member "commented_hotels" to the hotel comments, which apply it
// against the age (and sub-agency) of their login query and add their line to the login's
// log text.

#include <string>

#include "application/LoginFollowUps.h"
#include "tags/TimedUpdateClient.h"

class CLoginCommentsLink : public ILoginCommentedHotels
{
public:
    explicit CLoginCommentsLink(ITimedUpdateClient& client)
        : m_client(client)
    { }

    void ApplyCommentedHotels(const Json::Value& commentedHotels, std::wstring& log) override
    {
        m_client.ApplyLoginUpdate(commentedHotels, log);
    }

private:
    ITimedUpdateClient& m_client;
};
