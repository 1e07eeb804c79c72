#pragma once

// How a page's call on window.external reaches the program: the user script every document of
// an own host gets at its start defines window.external as an object that takes any method
// name; each call becomes a synchronous request of the page to
//     velmora-bridge://call/<token>?<percent-encoded JSON {"m": method, "a": [arguments], "t": top}>
// ("t": whether the calling document is the view's top document, not a frame in it), which the
// program answers, on its UI thread, with {"ok": true, "result": value} or {"ok": false} (the
// page's call then throws). The token is random per process and is known only to the user
// script, so another page cannot forge a call through a link or a frame.

#include <json/value.h>

#include <string>
#include <vector>

class CPageBridgeProtocol
{
public:
    static constexpr const char* Scheme = "velmora-bridge";

    // 32 hex digits from the system's random source, the same for the whole process.
    static const std::string& ProcessToken();

    struct SRequest
    {
        std::string method;
        Json::Value args;
        bool fromTopDocument = false;  // not from a frame inside the view's document
    };

    static std::string EncodeRequest(const std::string& token, const SRequest& request);
    // False when the URI is not a call of the bridge, carries another token, or its request
    // is not {"m": text, "a": array[, "t": bool]}. Without "t" the call counts as a frame's.
    static bool DecodeRequest(const std::string& uri, const std::string& token, SRequest& request);

    static std::string EncodeAnswer(bool known, const Json::Value& result);

    // The user script: installs window.external when the document's host is one of `ownHosts`
    // (lower case; the loopback hosts are always own). It keeps its own references to the
    // request object and its methods, taken before any script of the page runs, so the page
    // cannot read or change the calls.
    static std::string UserScript(const std::string& token, const std::vector<std::string>& ownHosts);
};
