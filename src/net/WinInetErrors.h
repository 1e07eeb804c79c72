#pragma once

// libcurl's results translated into the WinINet error numbers of common/WinInetErrorCodes.h, once,
// for both HTTP clients, and the texts of those numbers.

#include "common/WinInetErrorCodes.h"
#include "platform/WinTypes.h"

#include <curl/curl.h>

#include <string>

namespace wininet {

// What the transfer knew besides libcurl's result, needed to tell certificate faults apart.
struct STransferFacts
{
    long certificateVerifyResult = 0;  // OpenSSL's X509 verify result (0 = the chain was fine)
    bool clientCertificateRequested = false;
    bool clientCertificateSent = false;
    bool answerStarted = false;  // a status line of the server arrived
    bool timedOut = false;       // our own receive time-out ended the transfer
    bool aborted = false;        // the abort flag ended the transfer
};

DWORD FromCurl(CURLcode result, const STransferFacts& facts);

// The system's text for a code, in English, for logs and error boxes.
std::wstring ErrorText(DWORD code);

}  // namespace wininet
