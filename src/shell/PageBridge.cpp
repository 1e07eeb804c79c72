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

bool CPageBridge::MayCall(const std::string& origin, bool fromTopDocument) const
{
    // An engine that names no origin leaves the view's address to decide.
    if (origin.empty())
        return m_client.IsBridgeAllowed();
    // The view's address may still be the one before a new top document: a page that calls while
    // it loads would be refused.
    return m_client.IsOwnOrigin(origin) && (fromTopDocument || m_client.IsBridgeAllowed());
}

int CPageBridge::Answer(const std::string& uri, const std::string& origin, std::string& body)
{
    CPageBridgeProtocol::SRequest request;
    if (!CPageBridgeProtocol::DecodeRequest(uri, m_token, request) || !MayCall(origin, request.fromTopDocument)) {
        body = CPageBridgeProtocol::EncodeAnswer(false, Json::Value());
        return 403;
    }
    Json::Value result;
    const bool known = m_client.OnBridgeCall(request.method, request.args, result);
    body = CPageBridgeProtocol::EncodeAnswer(known, result);
    return 200;
}
