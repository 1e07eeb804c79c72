#include "common/SignalSafeOutput.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

void CSignalSafeOutput::Bytes(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (m_used == sizeof(m_buffer))
            Flush();
        const std::size_t part = std::min(size, sizeof(m_buffer) - m_used);
        std::memcpy(m_buffer + m_used, bytes, part);
        m_used += part;
        m_position += part;
        bytes += part;
        size -= part;
    }
}

void CSignalSafeOutput::Put(const char* text)
{
    Bytes(text, std::strlen(text));
}

void CSignalSafeOutput::PutDecimal(unsigned long long value)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        PutChar(digits[--count]);
}

void CSignalSafeOutput::PutHex(unsigned long long value, int minDigits)
{
    char digits[16];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int pad = count; pad < minDigits; ++pad)
        PutChar('0');
    while (count > 0)
        PutChar(digits[--count]);
}

void CSignalSafeOutput::Flush()
{
    const char* data = m_buffer;
    std::size_t left = m_used;
    while (left > 0) {
        const ssize_t written = write(m_fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_good = false;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    m_used = 0;
}
