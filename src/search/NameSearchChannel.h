#pragma once

// The request channel of the name-search suggestions. The suggestions go out on a request of
// their own (the request framework), not through the global request service: a keystroke in a
// hotel or place field must never cancel a grid search, a CRS export or a job that runs there.
//
// Only the newest suggestion request counts: each Send takes a new generation number, and an
// answer or failure of an older one is dropped when it arrives. The answer reaches the answer
// window on the UI thread as
//   UM_REQUESTDATA  wParam REQUESTDATA_COMPLETE, lParam an SNameSearchReply payload (the body)
//   UM_REQUESTDONE  wParam REQUESTDONE_WININET_ERROR (lParam's reply: the WinINet number) or
//                   REQUESTDONE_OTHER_ERROR (an HTTP status or a failure of the framework)
// and the window asks IsCurrent(reply.generation) before it uses it.
//
// Send and Cancel run on the UI thread; the request runs on a worker of the framework.

#include <atomic>
#include <string>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SNameSearchReply
{
    unsigned generation = 0;
    DWORD code = 0;    // the failure's number (WinINet error, HTTP status); 0 with an answer
    std::string body;  // the answer, UTF-8 as the server sent it
};

class CNameSearchChannel
{
public:
    static CNameSearchChannel& Instance();

    // Sends GET `url` with the program's built-in Basic authorisation; the request it replaces
    // is forgotten. Returns the new request's generation.
    unsigned Send(const CString& url, HWND answerWindow);
    // Forgets the running request: its answer will be dropped.
    void Cancel() { ++m_generation; }
    bool IsCurrent(unsigned generation) const { return generation == m_generation.load(); }

    // "http(s)://server:port" of the program's shared connection, which the other search
    // requests use too.
    static CString ConnectionRootUrl();

private:
    CNameSearchChannel() = default;

    std::atomic<unsigned> m_generation{0};
};
