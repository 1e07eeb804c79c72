/*
 * Turns airport records into a vector sorted by code and answers code tests, name lookups and
 * prefix searches from it. Text reaches Parse directly or through LoadCache, which takes the first
 * line of a UTF-16LE file; Parse empties the vector, refills it and sorts it. The binary searches
 * in FindCode and the code selector rely on that sort. IsAirportCode loads the cache when the list
 * is empty, whereas GetAirportName and the selectors are const and answer from what is already
 * there. A selector keeps a reference to the vector and an index, and an index at or past the size
 * means the end.
 */
#include "search/Airports.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>

#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "common/FileErrors.h"
#include "platform/CodePage.h"

namespace {

// Shortest record: a code, ";", a name, ";" and something after it fills six characters;
// anything shorter is taken as a damaged tail.
constexpr std::size_t kMinimumRecordLength = 6;
constexpr std::size_t kMaximumCodeLength = 3;
constexpr wchar_t kByteOrderMark = 0xFEFF;
constexpr char16_t kLineFeed = 0x000A;

bool IsCodeLetter(wchar_t ch)
{
    return ch >= L'A' && ch <= L'Z';
}

// Must order codes exactly as the sort in Parse does, or the binary searches that use it miss
// entries.
bool CodeLess(const CAirports::Airport& airport, const CString& code)
{
    return airport.code < code;
}

bool BeginsWith(const CString& text, const CString& prefix)
{
    return text.Left(prefix.GetLength()) == prefix;
}

// The numbering of the file-error causes the log has always shown.
// Reads UTF-16LE units up to the first line feed. False with errno set on a read error.
bool ReadFirstLine(int fd, std::u16string& line)
{
    char buffer[8192];
    std::string pending;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;  // a lone last byte of an odd-sized file is no character and is dropped
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t used = 0;
        // Takes whole two-byte units, low byte first. An odd byte left at the end of a read stays
        // in `pending` and is joined with the first byte of the next read, so a unit split between
        // two reads is still decoded correctly.
        for (; used + 1 < pending.size(); used += 2) {
            const auto unit = static_cast<char16_t>(
                static_cast<unsigned char>(pending[used]) | (static_cast<unsigned char>(pending[used + 1]) << 8));
            if (unit == kLineFeed) {
                return true;
            }
            line.push_back(unit);
        }
        pending.erase(0, used);
    }
}

}  // namespace

// ---- selectors ----

CAirports::AirportSelector::AirportSelector(
    const std::vector<Airport>& airports, const CString& needle, const CString& filter)
    : m_airports(airports)
    , m_position(airports.size())
    , m_needle(needle)
    , m_filter(filter)
{
    // Parse stores the markets text in lower case, so the case-sensitive Find in PassesFilter
    // needs a lower-case filter.
    m_filter.MakeLower();
}

CString CAirports::AirportSelector::GetCode() const
{
    return AtEnd() ? CString() : Current().code;
}

CString CAirports::AirportSelector::GetName() const
{
    return AtEnd() ? CString() : Current().name;
}

bool CAirports::AirportSelector::PassesFilter(const Airport& airport) const
{
    return m_filter.IsEmpty() || airport.markets.Find(m_filter) >= 0;
}

CAirports::IataCodeSelector::IataCodeSelector(
    const std::vector<Airport>& airports, const CString& needle, const CString& filter)
    : AirportSelector(airports, needle, filter)
{
    // Returning here leaves the position at the list size set by the base class, so the selector
    // starts at its end and matches nothing.
    if (m_needle.IsEmpty() || m_needle.GetLength() > static_cast<int>(kMaximumCodeLength)) {
        return;
    }
    m_needle.MakeUpper();
    // A prefix sorts before the longer codes that begin with it, so this finds the start of their
    // run. With BER, FRA, FRU, MUC and the needle "fr", the search for "FR" gives index 1.
    m_position = static_cast<std::size_t>(
        std::lower_bound(m_airports.begin(), m_airports.end(), m_needle, CodeLess) - m_airports.begin());
    SkipFilteredOut();
    // If no code in the run passes the filter, the position rests on a code outside it; moving it
    // to the end makes GetCode and GetName return empty text.
    if (AtEnd() || !CodeBeginsWithNeedle()) {
        m_position = m_airports.size();
    }
}

bool CAirports::IataCodeSelector::CodeBeginsWithNeedle() const
{
    return !AtEnd() && BeginsWith(Current().code, m_needle);
}

void CAirports::IataCodeSelector::SkipFilteredOut()
{
    // The prefix test comes first: it ends the loop at the end of the run and keeps Current from
    // being read past the list.
    while (CodeBeginsWithNeedle() && !PassesFilter(Current())) {
        ++m_position;
    }
}

bool CAirports::IataCodeSelector::IsMatch() const
{
    // Tests the entry again instead of asking AtEnd, because Next can stop on the first code after
    // the run, which is still a list entry.
    return CodeBeginsWithNeedle() && PassesFilter(Current());
}

void CAirports::IataCodeSelector::Next()
{
    if (AtEnd()) {
        return;
    }
    ++m_position;
    SkipFilteredOut();
}

CAirports::AirportNameSelector::AirportNameSelector(
    const std::vector<Airport>& airports, const CString& needle, const CString& filter)
    : AirportSelector(airports, needle, filter)
{
    // An empty needle would match every name that passes the filter; without a scan the position
    // stays at the end.
    if (!m_needle.IsEmpty()) {
        ScanFrom(0);
    }
}

bool CAirports::AirportNameSelector::Passes(const Airport& airport) const
{
    return PassesFilter(airport) && airport.name.GetLength() >= m_needle.GetLength() &&
        airport.name.Left(m_needle.GetLength()).CompareNoCase(m_needle) == 0;
}

void CAirports::AirportNameSelector::ScanFrom(std::size_t position)
{
    m_position = position;
    while (!AtEnd() && !Passes(Current())) {
        ++m_position;
    }
}

bool CAirports::AirportNameSelector::IsMatch() const
{
    return !AtEnd();
}

void CAirports::AirportNameSelector::Next()
{
    if (!AtEnd()) {
        ScanFrom(m_position + 1);
    }
}

// ---- list ----

bool CAirports::Parse(std::wstring_view text)
{
    m_airports.clear();
    bool complete = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.size() - pos < kMinimumRecordLength) {
            complete = false;
            break;
        }
        std::size_t codeEnd = pos;
        // Stops after three letters, so a fourth one stands where ";" is expected and the record
        // is rejected. An empty code passes, since ";" may follow at once.
        while (codeEnd - pos < kMaximumCodeLength && codeEnd < text.size() && IsCodeLetter(text[codeEnd])) {
            ++codeEnd;
        }
        if (codeEnd >= text.size() || text[codeEnd] != L';') {
            complete = false;
            break;
        }
        const std::size_t nameStart = codeEnd + 1;
        const std::size_t nameEnd = text.find(L';', nameStart);
        if (nameEnd == std::wstring_view::npos) {
            complete = false;
            break;
        }
        const std::size_t marketsStart = nameEnd + 1;
        // After the last record find gives npos, which min turns into the text size. In
        // "FRA;Frankfurt;de" the name is 4 to 12, the markets start at 14 and end at 16.
        const std::size_t marketsEnd = std::min(text.find(L'|', marketsStart), text.size());
        Airport airport{CString(text.substr(pos, codeEnd - pos)), CString(text.substr(nameStart, nameEnd - nameStart)),
            CString(text.substr(marketsStart, marketsEnd - marketsStart))};
        airport.code.MakeUpper();
        airport.markets.MakeLower();
        m_airports.push_back(std::move(airport));
        pos = marketsEnd < text.size() ? marketsEnd + 1 : marketsEnd;
    }
    // Runs after an early break too, so the records kept before a malformed one can be searched.
    // Equal codes all stay, in no fixed order among themselves.
    std::sort(m_airports.begin(), m_airports.end(),
        [](const Airport& left, const Airport& right) { return left.code < right.code; });
    return complete;
}

bool CAirports::LoadCache()
{
    CString folder;
    if (!CAppPaths::GetInitFolder(folder, true)) {
        return true;
    }
    const std::string path = WideToUtf8((folder + L"dlc.init").Std());
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    std::u16string line;
    const bool read = ReadFirstLine(fd, line);
    // Saved before close, which may overwrite errno.
    const int readError = errno;
    close(fd);
    if (!read) {
        errno = readError;
        WriteApplicationLog(FileErrorCauseText(FileExceptionCauseOf(readError)));
        return false;
    }
    std::wstring text = Utf16ToWide(line);
    // The mark is no code letter, so Parse would reject the first record if it stayed.
    if (!text.empty() && text.front() == kByteOrderMark) {
        text.erase(0, 1);
    }
    // Parse clears the list first, so an empty line must not reach it if the present entries are
    // to stay.
    if (!text.empty()) {
        Parse(text);
    }
    return true;
}

const CAirports::Airport* CAirports::FindCode(const CString& code) const
{
    const auto found = std::lower_bound(m_airports.begin(), m_airports.end(), code, CodeLess);
    // lower_bound gives the first code not below the one sought, which may be a different one:
    // "FRB" lands on FRU. The pointer is valid until the list changes.
    return found != m_airports.end() && found->code == code ? &*found : nullptr;
}

bool CAirports::IsAirportCode(const CString& code)
{
    // As long as the list stays empty, each call tries the file again.
    if (m_airports.empty() && !LoadCache()) {
        return false;
    }
    return FindCode(code) != nullptr;
}

bool CAirports::GetAirportName(const CString& code, CString& name) const
{
    name.Empty();
    // Parse accepts records with an empty code; this test keeps an empty `code` from finding one.
    const Airport* airport = code.IsEmpty() ? nullptr : FindCode(code);
    if (airport == nullptr) {
        return false;
    }
    name = airport->name;
    return true;
}

std::unique_ptr<CAirports::IataCodeSelector> CAirports::CreateIataCodeSelector(
    const CString& needle, const CString& filter) const
{
    // With nothrow a failed allocation of the selector gives null instead of an exception, so
    // callers test the pointer before IsMatch.
    return std::unique_ptr<IataCodeSelector>(new (std::nothrow) IataCodeSelector(m_airports, needle, filter));
}

std::unique_ptr<CAirports::AirportNameSelector> CAirports::CreateAirportNameSelector(
    const CString& needle, const CString& filter) const
{
    return std::unique_ptr<AirportNameSelector>(new (std::nothrow) AirportNameSelector(m_airports, needle, filter));
}

const wchar_t* CAirports::FileErrorCauseText(int cause)
{
    return FileExceptionCauseText(cause);
}
