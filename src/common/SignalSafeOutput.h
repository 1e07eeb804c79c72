#pragma once
// A buffered write(2) for the crash handler's reports: no allocation, no lock, no stdio, so it may
// run inside a signal handler. It knows its position in the file and whether every write went
// out; the text report and the minidump both write through it.

#include <cstddef>
#include <cstdint>

class CSignalSafeOutput
{
public:
    explicit CSignalSafeOutput(int fd)
        : m_fd(fd)
    { }
    ~CSignalSafeOutput() { Flush(); }

    CSignalSafeOutput(const CSignalSafeOutput&) = delete;
    CSignalSafeOutput& operator=(const CSignalSafeOutput&) = delete;

    int Fd() const { return m_fd; }
    std::uint64_t Position() const { return m_position; }
    bool Good() const { return m_good; }

    void Bytes(const void* data, std::size_t size);
    void PutChar(char ch) { Bytes(&ch, 1); }
    void Put(const char* text);
    void PutDecimal(unsigned long long value);
    // At least `minDigits` lower-case hexadecimal digits.
    void PutHex(unsigned long long value, int minDigits);
    // Counts bytes that went to the file past the buffer (written straight by the caller).
    void Advance(std::uint64_t bytes) { m_position += bytes; }
    void Flush();

private:
    int m_fd;
    char m_buffer[8192];
    std::size_t m_used = 0;
    std::uint64_t m_position = 0;
    bool m_good = true;
};
