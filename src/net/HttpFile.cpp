/*
 * Serves a body held in memory through a read position that moves forward until it reaches the
 * unchanged m_length.
 */
#include "net/HttpFile.h"

#include <algorithm>
#include <cstring>

CHttpFile::CHttpFile(DWORD status, std::optional<std::string> contentType, std::string body)
    : m_status(status)
    , m_contentType(std::move(contentType))
    , m_body(std::move(body))
    , m_length(m_body.size())
{ }

UINT CHttpFile::Read(void* buffer, UINT count)
{
    const size_t available = m_length - m_position;
    const size_t taken = std::min<size_t>(available, count);
    std::memcpy(buffer, m_body.data() + m_position, taken);
    m_position += taken;
    return static_cast<UINT>(taken);
}

std::string CHttpFile::ReadAll()
{
    std::string rest = m_position == 0 ? std::move(m_body) : m_body.substr(m_position);
    m_body.clear();
    // GetLength() keeps its value though m_body is now empty; the position at the end makes a
    // later Read() copy nothing.
    m_position = m_length;
    return rest;
}
