#pragma once

// The local HTTP client service of JackPlus: the base address comes from the agent's
// "~/.jackplus/local.services" (the last line naming "JackPlus.service.local.http.uri" with an
// http:// address) or is http://localhost:7354/airob/. A record without "xml=" goes as the query
// of GET <base>fill?; one with it as the form body of POST <base>filliris. The channel waits for
// the service's answer and takes only a 2xx status as delivered.

#include <chrono>
#include <string>

#include "platform/CString.h"

struct SJackPlusRequest
{
    std::string url;
    std::string verb;  // "GET" or "POST"
    std::string body;  // the form body of a POST
};

struct SJackPlusResult
{
    bool delivered = false;
    long status = 0;     // the service's HTTP status, 0 without an answer
    unsigned error = 0;  // the transfer's error number when no answer came
    CString detail;      // what went wrong, for the agent and the log
};

class CJackPlusChannel
{
public:
    static constexpr const wchar_t* kDefaultUri = L"http://localhost:7354/airob/";
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    // The base address from the text of local.services (empty text: the default).
    static CString UriFromServices(const CString& servicesText);
    // From the agent's home folder.
    static CString GetJackPlusUri();
    static SJackPlusRequest BuildRequest(const CString& baseUri, const CString& record);
    // Blocks until the service answered or the time-out passed; any thread.
    static SJackPlusResult Send(const SJackPlusRequest& request, std::chrono::milliseconds timeout);
};
