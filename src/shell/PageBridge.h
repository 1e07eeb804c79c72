#pragma once

// The program's end of window.external for one browser view: the script every document gets at
// its start, and the answer to each call that script makes (CPageBridgeProtocol has the wire
// format). The browser view hands both to the web engine's script channel; the decisions (is the
// call well formed, is the page allowed, which method) are made here.

#include <json/value.h>

#include <string>
#include <vector>

class IPageBridgeClient
{
public:
    virtual ~IPageBridgeClient() = default;
    // Is the view's document, as the program last heard of it, one of an own host?
    virtual bool IsBridgeAllowed() const = 0;
    // Is `origin` ("scheme://host[:port]") one of an own host?
    virtual bool IsOwnOrigin(const std::string& origin) const = 0;
    // A call of the page's window.external, on the UI thread while the page's script waits.
    // False for an unknown method.
    virtual bool OnBridgeCall(const std::string& method, const Json::Value& args, Json::Value& result) = 0;
};

class CPageBridge
{
public:
    // `ownHosts`: the hosts (lower case) whose documents get window.external; the loopback hosts
    // always do. `token` defaults to the process's own.
    CPageBridge(IPageBridgeClient& client, std::vector<std::string> ownHosts);
    CPageBridge(IPageBridgeClient& client, std::vector<std::string> ownHosts, std::string token);

    std::string Scheme() const;
    std::string DocumentStartScript() const;

    // Answers one request of the page to the bridge's scheme: 403 with {"ok":false} when the URI
    // is no call with this bridge's token or its document may not use the bridge; otherwise 200
    // with the client's answer. `origin`: the calling document's, as the engine sent it (empty
    // when it sent none).
    int Answer(const std::string& uri, const std::string& origin, std::string& body);

private:
    // The view's top document of an own host may call; a frame in it only while the view's
    // document is an own one as well, so that a foreign page cannot make an own page it frames
    // call for it.
    bool MayCall(const std::string& origin, bool fromTopDocument) const;

    IPageBridgeClient& m_client;
    std::vector<std::string> m_ownHosts;
    std::string m_token;
};
