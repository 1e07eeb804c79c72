#include "shell/PageBridge.h"

#include "shell/PageBridgeProtocol.h"

#include <utility>

CPageBridge::CPageBridge(IPageBridgeClient& client, std::vector<std::string> ownHosts)
    : CPageBridge(client, std::move(ownHosts), CPageBridgeProtocol::ProcessToken())
{ }

CPageBridge::CPageBridge(IPageBridgeClient& client, std::vector<std::string> ownHosts, std::string token)
    : m_client(client)
    , m_ownHosts(std::move(ownHosts))
    , m_token(std::move(token))
{ }

std::string CPageBridge::Scheme() const
{
    return CPageBridgeProtocol::Scheme;
}

std::string CPageBridge::DocumentStartScript() const
{
    return CPageBridgeProtocol::UserScript(m_token, m_ownHosts);
}

int CPageBridge::Answer(const std::string& uri, std::string& body)
{
    std::string method;
    Json::Value args;
    if (!CPageBridgeProtocol::DecodeRequest(uri, m_token, method, args) || !m_client.IsBridgeAllowed()) {
        body = CPageBridgeProtocol::EncodeAnswer(false, Json::Value());
        return 403;
    }
    Json::Value result;
    const bool known = m_client.OnBridgeCall(method, args, result);
    body = CPageBridgeProtocol::EncodeAnswer(known, result);
    return 200;
}
