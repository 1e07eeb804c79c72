#pragma once

// The answer of one request of the request framework, as its callbacks see it: the status,
// the content type and the body, read in pieces or whole. It lives until the request's last
// callback has returned.

#include "platform/WinTypes.h"

#include <optional>
#include <string>

class CHttpFile
{
public:
    CHttpFile(DWORD status, std::optional<std::string> contentType, std::string body);

    DWORD GetStatusCode() const { return m_status; }
    // The Content-Type header as the server sent it; empty when it sent none.
    const std::optional<std::string>& GetContentType() const { return m_contentType; }
    // The body's length in bytes.
    size_t GetLength() const { return m_length; }

    // Copies up to `count` further bytes of the body into `buffer`; 0 at its end.
    UINT Read(void* buffer, UINT count);
    // What is left of the body, in one piece; the whole body is handed over without a copy.
    std::string ReadAll();

private:
    DWORD m_status;
    std::optional<std::string> m_contentType;
    std::string m_body;
    size_t m_length;
    size_t m_position = 0;
};
