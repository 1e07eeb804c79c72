// The Amadeus control file "version.vr" written over whatever the Selling Platform's folder
// holds (nothing, a file with any bytes, a link to a file elsewhere, a folder of that name, no
// folder at all), with any version text (vr.ini may give one), and the status-page address
// built from the same texts. Checked: without the folder nothing is made; a written file is
// U+FEFF and UTF-16LE that reads back as the version and the note (each character that is none
// becomes U+FFFD); nothing is left beside it; a link is replaced, never followed, so the file
// it pointed at stays as it was; a folder in the way fails and stays; and in the status-page
// address each value is percent-encoded and decodes back to its text.
//   ./build-fuzz/bin/fuzz_AmadeusControlFileFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FuzzHome.h"
#include "FuzzWideInput.h"
#include "common/LoginDataCache.h"
#include "application/StartupServices.h"
#include "platform/CodePage.h"

namespace fs = std::filesystem;

namespace {

constexpr std::wstring_view kNote = L"\r\n\r\nKL-Velmora Steuerdatei bitte nicht l\u00F6schen.\r\nIhr KL-Velmora2-Team";
constexpr std::string_view kForeign = "belongs to another program";

enum class EFolderState
{
    NoFolder,
    NoFile,
    File,
    Link,
    FolderInTheWay,
    Count
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const fs::path& AppData()
{
    static const fs::path folder = fuzzhome::Root() / "appdata";
    return folder;
}

const fs::path& ForeignFile()
{
    static const fs::path file = fuzzhome::Root() / "foreign.txt";
    return file;
}

void Prepare(EFolderState state, const fs::path& file, std::string_view existing)
{
    std::error_code ignored;
    fs::remove_all(AppData(), ignored);
    fuzzhome::WriteFile(ForeignFile(), kForeign);
    if (state == EFolderState::NoFolder)
        return;
    fs::create_directories(file.parent_path());
    if (state == EFolderState::File)
        fuzzhome::WriteFile(file, existing);
    else if (state == EFolderState::Link)
        fs::create_symlink(ForeignFile(), file);
    else if (state == EFolderState::FolderInTheWay)
        fs::create_directory(file);
}

bool IsScalarValue(wchar_t ch)
{
    const auto value = static_cast<std::uint32_t>(ch);
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

void CheckWritten(const fs::path& file, const std::wstring& version)
{
    Check(fs::is_regular_file(fs::symlink_status(file)));
    const std::string bytes = ReadBytes(file);
    Check(bytes.size() % 2 == 0 && bytes.starts_with("\xFF\xFE"));
    const std::optional<std::wstring> text = CLoginDataCache::Decode(bytes);
    Check(text && text->ends_with(kNote) && text->size() <= version.size() + kNote.size());
    bool allScalar = true;
    for (const wchar_t ch : version)
        allScalar = allScalar && IsScalarValue(ch);
    if (allScalar)
        Check(*text == version + std::wstring(kNote));
    for (const wchar_t ch : *text)
        Check(IsScalarValue(ch));
}

void CheckControlFile(EFolderState state, const std::wstring& version, std::string_view existing)
{
    const fs::path file = CStartupServices::AmadeusControlFile(AppData());
    Prepare(state, file, existing);
    const CStartupServices::ControlFileResult result = CStartupServices::WriteAmadeusControlFile(file, version);
    Check(ReadBytes(ForeignFile()) == kForeign);
    switch (state) {
    case EFolderState::NoFolder:
        Check(result == CStartupServices::ControlFileResult::NoAmadeusFolder && !fs::exists(AppData()));
        return;
    case EFolderState::FolderInTheWay:
        Check(result == CStartupServices::ControlFileResult::Failed && fs::is_directory(file));
        break;
    default:
        Check(result == CStartupServices::ControlFileResult::Written);
        CheckWritten(file, version);
        break;
    }
    std::size_t entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) {
        static_cast<void>(entry);
        ++entries;
    }
    Check(entries == 1);
}

int HexValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

bool IsUnreserved(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') || ch == L'-' ||
        ch == L'.' || ch == L'_' || ch == L'~';
}

// The bytes of one percent-encoded value; nothing when something else stands in it.
std::optional<std::string> Decoded(std::wstring_view value)
{
    std::string bytes;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (IsUnreserved(value[at])) {
            bytes += static_cast<char>(value[at]);
            continue;
        }
        if (value[at] != L'%' || at + 2 >= value.size() || HexValue(value[at + 1]) < 0 || HexValue(value[at + 2]) < 0)
            return std::nullopt;
        bytes += static_cast<char>(HexValue(value[at + 1]) * 16 + HexValue(value[at + 2]));
        at += 2;
    }
    return bytes;
}

// Takes "<key>" and its value from the front of `rest`, which must begin with it.
void CheckParameter(std::wstring_view& rest, std::wstring_view key, const std::wstring& text)
{
    Check(rest.starts_with(key));
    rest.remove_prefix(key.size());
    const std::size_t end = std::min(rest.find(L'&'), rest.size());
    const std::optional<std::string> bytes = Decoded(rest.substr(0, end));
    Check(bytes && *bytes == WideToUtf8(text));
    rest.remove_prefix(end);
}

void CheckStatusPageUrl(const std::vector<std::wstring>& parts)
{
    const CString base(parts[0]);
    const CString url = CStartupServices::BuildStatusPageUrl(base, parts[1], parts[2], parts[3], parts[4]);
    std::wstring_view rest(url.Std());
    Check(rest.starts_with(base.Std()));
    rest.remove_prefix(base.GetLength());
    CheckParameter(rest, L"/?app=VR1&version=", parts[1]);
    CheckParameter(rest, L"&lang=", parts[2]);
    if (!parts[3].empty())
        CheckParameter(rest, L"&ep=", parts[3]);
    if (!parts[4].empty())
        CheckParameter(rest, L"&agent=", parts[4]);
    Check(rest.empty());
}

// The text in five parts at its first four line feeds (missing ones stay empty).
std::vector<std::wstring> Parts(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (parts.size() < 4) {
        const std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            break;
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(std::min(start, text.size())));
    parts.resize(5);
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::Root();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto state = static_cast<EFolderState>(data[0] % static_cast<int>(EFolderState::Count));
    const std::wstring text = FuzzWideInput(data + 1, size - 1);
    const std::size_t versionEnd = std::min(text.find(L'\n'), text.size());
    const std::wstring version = text.substr(0, versionEnd);
    // What the folder holds: the rest of the input as it came.
    const std::string existing = WideToUtf8(text.substr(std::min(versionEnd + 1, text.size())));
    CheckControlFile(state, version, existing);
    CheckStatusPageUrl(Parts(text));
    return 0;
}
