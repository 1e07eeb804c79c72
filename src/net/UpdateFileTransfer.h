#pragma once

// One file of the update, fetched over HTTPS into a sink, with its size and SHA-256 taken on
// the way and progress reported as it goes.
//
// Only https addresses of the program's own server (host and port of the URL directory's
// server root) are fetched; redirects are not followed, since they could lead elsewhere. The
// server's certificate is checked in full against the system store (plus an extra CA file for
// test deployments). A transfer with an expected size stops as soon as the answer grows beyond
// it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/CString.h"

// Why a download failed, named after the URL-moniker results that the user's messages name.
enum class EUpdateError
{
    None,
    InvalidUrl,          // INET_E_INVALID_URL
    SecurityProblem,     // INET_E_SECURITY_PROBLEM: not https, not an own host, unsafe name, no announcement
    CannotConnect,       // INET_E_CANNOT_CONNECT
    ResourceNotFound,    // INET_E_RESOURCE_NOT_FOUND: the host name is unknown
    ConnectionTimeout,   // INET_E_CONNECTION_TIMEOUT
    InvalidCertificate,  // INET_E_INVALID_CERTIFICATE
    ObjectNotFound,      // INET_E_OBJECT_NOT_FOUND: 404
    DownloadFailure,     // INET_E_DOWNLOAD_FAILURE: other HTTP errors, broken transfers, size or checksum wrong
    CannotLoadData,      // INET_E_CANNOT_LOAD_DATA: the file cannot be written
    Aborted,             // the program is ending
};

const wchar_t* UpdateErrorName(EUpdateError error);

class CUpdateFileTransfer
{
public:
    // Gets the answer's bytes in order; false stops the transfer (CannotLoadData).
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    // Bytes so far and the total the server announced (0 when unknown).
    using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

    struct SResult
    {
        EUpdateError error = EUpdateError::None;
        std::string detail;  // for the log
        std::uint64_t size = 0;
        std::string sha256;  // lower-case hex
    };

    // `ownServerRoot` is the URL directory's server root ("https://host[:port]/").
    CUpdateFileTransfer(std::string ownServerRoot, std::string extraCaFile = {});

    // Whether `url` may be fetched at all: https, no user name, the own server's host and port.
    bool IsOwnHttpsUrl(const std::string& url) const;

    SResult Download(const std::string& url, const Sink& sink, const Progress& progress,
        std::optional<std::uint64_t> expectedSize, const std::atomic<bool>& abort) const;

private:
    std::string m_ownServerRoot;
    std::string m_extraCaFile;
};
