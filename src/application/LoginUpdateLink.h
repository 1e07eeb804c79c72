#pragma once

// Hands the login answer's "hoteltags=" member of one cached client (a tag store) to that
// client, which applies it against the ages of its login query.

#include "application/LoginFollowUps.h"
#include "tags/TimedUpdateClient.h"

class CLoginUpdateLink : public ILoginTagStore
{
public:
    explicit CLoginUpdateLink(ITimedUpdateClient& client)
        : m_client(client)
    { }

    std::string GetName() const override { return m_client.GetMemberName(); }
    bool ApplyServerUpdate(const Json::Value& update, std::wstring& log) override
    {
        m_client.ApplyLoginUpdate(update, log);
        return true;
    }

private:
    ITimedUpdateClient& m_client;
};
