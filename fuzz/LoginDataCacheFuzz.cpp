// A cache file of the login reference data replaced by any bytes (cut, changed, foreign),
// read back as the login reads it. Checked: only the very bytes that were written load, and
// then as the text that was stored; everything else is damaged, never half-used; the login's
// section loader drops such a file and asks for the section again; and the file format
// decodes whatever it can decode back to the same text.
//   ./build-fuzz/bin/fuzz_LoginDataCacheFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzHome.h"
#include "common/LoginDataCache.h"
#include "common/StructSection.h"
#include "common/StructSectionLoader.h"
#include "platform/Profile.h"

namespace {

constexpr const wchar_t* kStored = L"\x0141"
                                   L"eba|Sopot|\x00E9t\x00E9|\U0001F334";
constexpr const wchar_t* kVersion = L"v1";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const STRUCT_SECTION& Section()
{
    return StructSections::Table()[StructSections::HotelSuggestions];
}

const CString& Key()
{
    static const CString key = StructSections::FormatKey(Section(), L"ACME");
    return key;
}

CProfile& Profile()
{
    static CProfile& profile = CProfile::OpenFile(fuzzhome::Root() / "profile.sqlite");
    return profile;
}

CLoginDataCache& Cache()
{
    static CLoginDataCache cache(Profile(), fuzzhome::InitFolder());
    return cache;
}

// The state of a login that stored the section: its file, its check value and its version.
void StoreSection()
{
    int errorNumber = 0;
    Check(Cache().Store(Section().fileName, Key(), kVersion, kStored, errorNumber));
    Check(Profile().WriteString(StructSections::ProfileSection, Key(), kVersion));
}

void CheckFileFormat(std::string_view bytes)
{
    const std::optional<std::wstring> text = CLoginDataCache::Decode(bytes);
    if (!text)
        return;
    Check(bytes.size() >= 2 && bytes.size() % 2 == 0);
    const std::string again = CLoginDataCache::Encode(*text);
    Check(CLoginDataCache::Decode(again) == text);
    Check(again.size() == bytes.size());  // a lone surrogate becomes U+FFFD, one unit as before
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StoreSection();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckFileFormat(bytes);

    const std::filesystem::path file = Cache().PathOf(Section().fileName);
    fuzzhome::WriteFile(file, bytes);
    const bool intact = bytes == CLoginDataCache::Encode(kStored);
    std::wstring loaded(L"stale");
    int errorNumber = -1;
    const CLoginDataCache::LoadResult result = Cache().Load(Section().fileName, Key(), L"V1", loaded, errorNumber);
    Check(result == (intact ? CLoginDataCache::LoadResult::Loaded : CLoginDataCache::LoadResult::Damaged));
    Check(loaded == (intact ? std::wstring(kStored) : std::wstring()));
    Check(Cache().IsUsable(Section().fileName, Key(), kVersion) == intact);

    // The login's next run with an unchanged version: a damaged file is dropped, the stored
    // version becomes "NULL", and the section is asked for again. A few inputs only, since
    // every such run writes the profile.
    if (size % 16 == 0) {
        CStructSectionLoader loader(Profile(), fuzzhome::InitFolder());
        const std::wstring section = loader.SectionData(Section(), Key(), kVersion, L"");
        Check(section == (intact ? std::wstring(kStored) : std::wstring()));
        if (!intact) {
            Check(Profile().GetString(StructSections::ProfileSection, Key(), L"") == StructSections::NoVersion);
            Check(!std::filesystem::exists(file));
            StoreSection();
        }
    }
    fuzzhome::TrimApplicationLog();
    return 0;
}
