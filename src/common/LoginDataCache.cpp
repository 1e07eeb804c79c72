/*
 * Keeps login data in files whose content is vouched for by a check value in the profile. Store
 * encodes the text, has CAtomicFile replace the file and then records byte count, hash and
 * version. Load goes the other way: it reads the raw bytes, compares them with the parsed check
 * value and only then decodes them. File and check value form a pair under the same file name and
 * key, so both must be passed alike to Store, Load and Drop.
 */
#include "common/LoginDataCache.h"

#include <unistd.h>

#include <exception>
#include <string>

#include "common/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// The cache's write steps begin with those of the file writer, in the same order.
static_assert(static_cast<int>(CLoginDataCache::WriteStep::PartChunkWritten) ==
    static_cast<int>(CAtomicFile::Step::ChunkWritten));
// Store casts a file writer step straight to WriteStep, so the numbers of both enums have to
// agree.
static_assert(static_cast<int>(CLoginDataCache::WriteStep::Renamed) == static_cast<int>(CAtomicFile::Step::Renamed));

std::filesystem::path PathFromText(const CString& text)
{
    return std::filesystem::path(WideToUtf8(text.Std()));
}

}  // namespace

CLoginDataCache::CLoginDataCache(CProfile& profile, std::filesystem::path initFolder)
    : m_profile(profile)
    , m_initFolder(std::move(initFolder))
{ }

std::filesystem::path CLoginDataCache::PathOf(const CString& fileName) const
{
    return m_initFolder / PathFromText(fileName);
}

bool CLoginDataCache::Store(
    const CString& fileName, const CString& key, const CString& version, std::wstring_view data, int& errorNumber)
{
    const std::string bytes = Encode(data);
    CAtomicFile::Options options;
    options.stepHook = [this](CAtomicFile::Step step) { Step(static_cast<WriteStep>(step)); };
    // A failed write returns before the profile is touched, so the earlier check value still
    // belongs to the earlier file.
    if (!CAtomicFile::Write(PathOf(fileName), bytes, options, errorNumber))
        return false;
    // Count and hash cover the encoded bytes, byte-order mark included, because Load compares them
    // before decoding.
    const CheckValue check{bytes.size(), Hash(bytes), version};
    if (!m_profile.WriteString(CheckSection, key, FormatCheck(check))) {
        // The file is new but its check value is the old one: Load will not take it. No file
        // failed, so there is no error number; the profile reports its own failure.
        errorNumber = 0;
        return false;
    }
    Step(WriteStep::CheckStored);
    return true;
}

CLoginDataCache::LoadResult CLoginDataCache::Load(
    const CString& fileName, const CString& key, const CString& version, std::wstring& data, int& errorNumber) const
{
    // Cleared first, so the caller holds an empty text after any result other than Loaded.
    data.clear();
    errorNumber = 0;
    std::string bytes;
    if (!CAtomicFile::Read(PathOf(fileName), bytes, errorNumber))
        return LoadResult::CannotOpen;
    const std::optional<CheckValue> check = ParseCheck(m_profile.GetString(CheckSection, key, L""));
    // The cheap comparisons come first; the hash is computed only when version and byte count
    // already agree. An entry that ParseCheck rejects makes the file count as damaged.
    if (!check || check->version.CompareNoCase(version) != 0 || check->byteCount != bytes.size() ||
        check->hash != Hash(bytes))
        return LoadResult::Damaged;
    std::optional<std::wstring> text = Decode(bytes);
    if (!text)
        return LoadResult::Damaged;
    // Only the first line is the section's data; the writer never puts a line break in it.
    const std::size_t lineEnd = text->find(L'\n');
    if (lineEnd != std::wstring::npos)
        text->resize(lineEnd);
    data = std::move(*text);
    return LoadResult::Loaded;
}

bool CLoginDataCache::IsUsable(const CString& fileName, const CString& key, const CString& version) const
{
    std::wstring data;
    int errorNumber = 0;
    // Reads, hashes and decodes the whole file, so this costs as much as a real Load.
    return Load(fileName, key, version, data, errorNumber) == LoadResult::Loaded;
}

void CLoginDataCache::Drop(const CString& fileName, const CString& key)
{
    ::unlink(PathOf(fileName).c_str());
    // Removed whatever unlink returned: without its check value, a file that could not be deleted
    // is no longer loaded.
    m_profile.DeleteValue(CheckSection, key);
}

std::string CLoginDataCache::Encode(std::wstring_view text)
{
    std::u16string units = WideToUtf16(text);
    std::string bytes;
    bytes.reserve(2 * (units.size() + 1));
    const auto append = [&bytes](char16_t unit) {
        // Low byte first, whatever the machine's own order: the mark 0xFEFF becomes the bytes FF
        // FE.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    };
    append(kByteOrderMark);
    for (char16_t unit : units)
        append(unit);
    return bytes;
}

std::optional<std::wstring> CLoginDataCache::Decode(std::string_view bytes)
{
    // Guarantees at least one complete unit, which front() below relies on. Two bytes, the mark
    // alone, decode to an empty text.
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    if (units.front() != kByteOrderMark)
        return std::nullopt;
    return Utf16ToWide(std::u16string_view(units).substr(1));
}

std::uint64_t CLoginDataCache::Hash(std::string_view bytes)
{
    // FNV-1a: finds a cut or changed file; the cache needs no protection against forgery,
    // since whoever can write the file can write the profile as well.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char byte : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // alter the upper bits of the hash.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

CString CLoginDataCache::FormatCheck(const CheckValue& check)
{
    // The version goes last: it is the server's text and may hold any character.
    CString text;
    text.Format(L"%llu;%016llx;%s", static_cast<unsigned long long>(check.byteCount),
        static_cast<unsigned long long>(check.hash), check.version);
    return text;
}

std::optional<CLoginDataCache::CheckValue> CLoginDataCache::ParseCheck(const CString& text)
{
    const int firstSeparator = text.Find(L';');
    // Only the first two separators count, so the version may contain more: "6;00ab;1;2" gives
    // count 6, hash 0xab and version "1;2".
    const int secondSeparator = firstSeparator < 0 ? -1 : text.Find(L';', firstSeparator + 1);
    if (secondSeparator < 0)
        return std::nullopt;
    const std::wstring count = text.Left(firstSeparator).Std();
    const std::wstring hash = text.Mid(firstSeparator + 1, secondSeparator - firstSeparator - 1).Std();
    if (count.empty() || hash.empty())
        return std::nullopt;
    try {
        std::size_t countEnd = 0;
        std::size_t hashEnd = 0;
        CheckValue check;
        check.byteCount = std::stoull(count, &countEnd, 10);
        check.hash = std::stoull(hash, &hashEnd, 16);
        // stoull stops quietly at the first foreign character; comparing the end positions rejects
        // a count such as "6x".
        if (countEnd != count.size() || hashEnd != hash.size())
            return std::nullopt;
        check.version = text.Mid(secondSeparator + 1);
        return check;
    } catch (const std::exception&) {
        // stoull throws on text without digits and on values beyond its range; both become a
        // missing check value instead of leaving Load as an exception.
        return std::nullopt;
    }
}

void CLoginDataCache::Step(WriteStep step) const
{
    // Calling an empty std::function would throw, and normally no hook is set.
    if (m_stepHook)
        m_stepHook(step);
}
