// The program's small ini files with any content, written once per run: vr.ini in the data
// folder, which klurls.ini, proxy.ini, rest.ini and bosys_control.ini point at, so every
// reader sees the same bytes. Checked: each reader keeps its own rules (lowered values,
// comment lines skipped), the active-ini report never shows a proxy password, the proxy
// credentials come out trimmed, and klurls.ini moves the server only to a plain host on an
// accepted port.
//   ./build-fuzz/bin/fuzz_IniReadersFuzz -max_total_time=60

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzHome.h"
#include "common/IniReaders.h"
#include "common/StartSwitches.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"

namespace fs = std::filesystem;

namespace {

// Aborting ends the process, which libFuzzer reports as a crash and saves with the input; unlike
// assert, it also works in builds with NDEBUG.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const fs::path& VrIni()
{
    static const fs::path path = fuzzhome::DataFolder() / "vr.ini";
    return path;
}

CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}

// A key the input chooses: its first line up to the first "=", with the "=".
CString KeyOf(const std::vector<CString>& lines)
{
    // An empty file has no first line to take a key from, so a fixed key keeps the later lookups
    // meaningful.
    if (lines.empty())
        return CString(L"xml_target=");
    const int equals = lines.front().Find(L'=');
    // With "abc=1=2" the first "=" is at index 3, so the key is "abc="; a line without "=" is the
    // key as a whole.
    return equals < 0 ? lines.front() : lines.front().Left(equals + 1);
}

void CheckValueReaders(const std::vector<CString>& lines)
{
    CString first;
    // Without a key the reader delivers the trimmed first line, and its result must be true
    // exactly when that text is not empty.
    Check(ReadIniValue(IniFolderData, L"vr.ini", nullptr, first, true) == !first.IsEmpty());
    if (!lines.empty()) {
        CString trimmed = lines.front();
        trimmed.Trim();
        Check(first == trimmed);
    }
    const CString key = KeyOf(lines);
    CString value;
    const bool found = ReadIniValue(IniFolderData, L"vr.ini", key, value, false);
    Check(found == !value.IsEmpty());
    CString same;
    const CString absolute(Utf8ToWide(VrIni().string()));
    // The absolute path names the same vr.ini, so the lookup must agree with the one through the
    // data folder, in result and in value.
    Check(ReadIniValue(IniFolderCurrent, absolute, key, same, false) == found && same == value);

    const CString lowerKey = Lowered(key);
    // The marker text shows whether the reader wrote to its output: it must survive a call without
    // a key, while a key that yields nothing must leave the value empty.
    CString vrValue(L"untouched");
    if (GetVRIniValue(vrValue, lowerKey) == 1) {
        Check(vrValue == Lowered(vrValue) && vrValue.Find(L'#') < 0);
        CString trimmed = vrValue;
        trimmed.Trim();
        Check(trimmed == vrValue);
    } else {
        // Input may hold NUL characters, so a key can have a length and still read as empty
        // through its C string pointer; both forms count as no key.
        const bool noKey = lowerKey.IsEmpty() || lowerKey.GetString()[0] == L'\0';
        Check(noKey ? vrValue == L"untouched" : vrValue.IsEmpty());
    }
    CString target;
    ReadXmlTarget(target);
    CString bosys;
    Check(ReadBosysIniValue(L"Bosys_Name=", bosys) == !bosys.IsEmpty());
    IsPrayerDebugEnabled();
}

void CheckSwitches()
{
    StartSwitchState fromDataFolder;
    CStartSwitches::ReadStartSwitches(fromDataFolder);
    StartSwitchState fromPath;
    CStartSwitches::ReadStartSwitchesFrom(CString(Utf8ToWide(VrIni().string())), fromPath);
    // Both calls end at the same file, so they must fill the state alike whatever the bytes are.
    Check(fromDataFolder.switches == fromPath.switches && fromDataFolder.switches2 == fromPath.switches2 &&
        fromDataFolder.version == fromPath.version);
    DWORD switches = 0;
    CStartSwitches::DetectUrlOverrideFile(switches);
    // The mask starts at 0 and klurls.ini exists as a link from the start, so exactly this one bit
    // must be set.
    Check(switches == Switch0::UrlOverrideFile);
}

void CheckReport()
{
    Check(HasActiveIniFiles());
    const CString report = BuildActiveIniReport(L"\n");
    const std::wstring& text = report.Std();
    const std::wstring shown = L"\n\t\tproxy_pw:";
    // Every password entry must continue with exactly "***" and a line end. A report that stops
    // earlier fails too, since compare then sees fewer than four characters.
    for (std::size_t at = text.find(shown); at != std::wstring::npos; at = text.find(shown, at + 1))
        Check(text.compare(at + shown.size(), 4, L"***\n") == 0);
}

bool IsBlank(wchar_t ch)
{
    return std::iswspace(static_cast<wint_t>(ch)) != 0;
}

void CheckProxyCredentials()
{
    // proxy.ini is read from the current folder (also when the connection is made).
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The current folder belongs to the whole process, so the descriptor opened before the change
    // is what leads back afterwards.
    Check(back >= 0 && ::chdir(fuzzhome::DataFolder().c_str()) == 0);
    static CSslConnection connection;
    connection.ReadProxyIni();
    Check(::fchdir(back) == 0);
    ::close(back);
    for (const std::wstring* text : {&connection.m_strProxyUserName, &connection.m_strProxyPassword}) {
        Check(text->find(L'\n') == std::wstring::npos);
        // The empty test comes first because front() and back() are undefined on an empty string.
        Check(text->empty() || (!IsBlank(text->front()) && !IsBlank(text->back())));
    }
}

bool IsLoopback(const CString& host)
{
    return host == L"127.0.0.1" || host == L"[::1]" || host.CompareNoCase(L"localhost") == 0;
}

void CheckUrlDirectory(bool production, std::size_t size)
{
    const CString overrides(Utf8ToWide((fuzzhome::DataFolder() / "klurls.ini").string()));
    const CUrlDirectory directory(production, overrides, CUrlDirectory::Hosts());
    CString server;
    directory.GetServer(server);
    // An override file that does not exist leaves the built-in server, the reference for telling
    // whether klurls.ini moved it. One directory per mode is built once and kept for all runs.
    static const CUrlDirectory plainProduction(true, CString(L"/nonexistent/klurls.ini"), CUrlDirectory::Hosts());
    static const CUrlDirectory plainDevelopment(false, CString(L"/nonexistent/klurls.ini"), CUrlDirectory::Hosts());
    CString defaultServer;
    (production ? plainProduction : plainDevelopment).GetServer(defaultServer);
    CString basePath;
    directory.GetBasePath(basePath);
    Check(!basePath.IsEmpty() && basePath.Std().front() == L'/' && basePath.Std().back() == L'/');
    Check(basePath.Std().find_first_of(L"?#") == std::wstring::npos);
    if (server != defaultServer) {
        // A moved server on port 8080 passes as "localhost" but aborts as any host that is not
        // loopback; ports 80 and 443 pass for both.
        Check(directory.GetPort() == 80 || directory.GetPort() == 443 || IsLoopback(server));
        Check(!server.IsEmpty() && server.Std().find_first_of(L"/@?# \t\r\n\\") == std::wstring::npos);
    }
    // The remainder keeps the id between 0 and URLID_COUNT - 1, so inputs of different lengths
    // reach different URLs.
    const int id = static_cast<int>(size % URLID_COUNT);
    CString url;
    directory.GetUrl(id, url, CString(L"PL"), CString(L"LANG_POLISH"));
    CString path;
    directory.GetPath(id, path, CString(L"DE"), CString(L"DE"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const fs::path data = fuzzhome::DataFolder();
    const fs::path maker = fuzzhome::MakerFolder();
    fuzzhome::WriteFile(VrIni(), "");
    // The links are made once and name vr.ini by path, so each run only rewrites that file.
    // create_symlink throws if a link already exists, so the folders must start without them.
    for (const fs::path& link :
        {data / "klurls.ini", data / "proxy.ini", maker / "rest.ini", maker / "bosys_control.ini"})
        fs::create_symlink(VrIni(), link);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // This write must come before all checks, since the readers take their bytes from the disk and
    // not from the input buffer.
    fuzzhome::WriteFile(VrIni(), std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<CString> lines;
    Check(ReadTextFileLines(CString(Utf8ToWide(VrIni().string())), lines));
    for (const CString& line : lines)
        Check(line.Std().find(L'\n') == std::wstring::npos);

    CheckValueReaders(lines);
    CheckSwitches();
    CheckReport();
    CheckProxyCredentials();
    // Even lengths test the production directory and odd ones the development directory.
    CheckUrlDirectory(size % 2 == 0, size);
    return 0;
}
