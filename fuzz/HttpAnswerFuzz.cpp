// The program's two HTTP clients on libcurl, the blocking CSslConnection and the request
// framework (CInternetSessionManager), against answers of any bytes: a loopback server, which
// both reach as their proxy (so that no address in an answer can lead anywhere else), answers
// each request with the next answer of the input, raw; each client gets the same answers. The
// input is "<flags byte><extra header lines>" followed by answers, each behind a line "~~~";
// the flags choose HTTPS (through the proxy's tunnel), POST, whether the agent, asked for the
// proxy's password, tries again (three times at most, as an agent would), and whether the last
// answer repeats for every later request (else the server closes without one). This reaches
// the header handling, the answers to 401 and 407, redirects, the reading and decoding of the
// answer by its content type, and the request log.
// Checked: the connection succeeds only with an answer that is no 401 or 407, and a failed
// request has no status and no text; decoded texts hold only Unicode scalar values; the agent
// is asked at most once per send and the sends stay bounded; the log never shows a password, a
// session id or a proxy password; a framework request ends with at most one callback, an answer
// only with status 200 and a status never 200 or 407; and the extra headers are split into
// trimmed "Name: value" lines, each name once.
//   ./build-fuzz/bin/fuzz_HttpAnswerFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzAnswerServer.h"
#include "FuzzHome.h"
#include "net/CurlTransfer.h"
#include "net/HttpFile.h"
#include "net/InternetSessionManager.h"
#include "net/ProxyCredentialPrompt.h"
#include "net/SslConnection.h"
#include "platform/CodePage.h"

namespace {

// Every secret of the connection carries this mark, so that the log check needs one search.
constexpr std::string_view kSecretMark = "S3cret";
constexpr std::size_t kMostSends = 20;
// Each send may follow 10 redirects and answer one authentication challenge on each hop.
constexpr std::size_t kMostRequests = kMostSends * 11 * 2;
// How often the agent tries another proxy password before giving up.
constexpr std::size_t kAgentPatience = 3;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class CCountingPrompt : public IProxyCredentialPrompt
{
public:
    bool AskProxyCredentials(HWND, std::wstring& userName, std::wstring& password) override
    {
        ++asked;
        userName = L"asked-agent";
        password = L"AskedS3cret";
        return tryAgain && asked <= kAgentPatience;
    }

    std::size_t asked = 0;
    bool tryAgain = false;
};

CFuzzAnswerServer& Server()
{
    static CFuzzAnswerServer server;
    return server;
}

CCountingPrompt& Prompt()
{
    static CCountingPrompt prompt;
    return prompt;
}

const std::filesystem::path& LogFile()
{
    static const std::filesystem::path file = fuzzhome::Root() / "connection.log";
    return file;
}

std::string Lowered(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return text;
}

void CheckHeaderLines(const std::string& text)
{
    const std::vector<std::string> lines = CCurlTransfer::SplitHeaderLines(text);
    std::size_t colons = 0;
    for (const char ch : text)
        colons += ch == ':' ? 1 : 0;
    Check(lines.size() <= colons);
    std::set<std::string> names;
    for (const std::string& line : lines) {
        Check(!line.empty() && line.find_first_of("\r\n") == std::string::npos);
        Check(line.front() != ' ' && line.front() != '\t' && line.back() != ' ' && line.back() != '\t');
        const std::size_t colon = line.find(':');
        Check(colon != std::string::npos && colon > 0);
        std::string name = line.substr(0, colon);
        name.erase(name.find_last_not_of(" \t") + 1);
        Check(names.insert(Lowered(name)).second);
    }
}

bool IsScalarValue(wchar_t ch)
{
    const auto value = static_cast<std::uint32_t>(ch);
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

std::string ReadLog()
{
    std::ifstream file(LogFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Prepare(CSslConnection& connection, bool secure, const std::string& extraHeaders)
{
    connection.CloseHandles();
    connection.SetSecure(secure);
    connection.m_strServerName = L"velmora.test";
    connection.m_strProxy = L"http://127.0.0.1:" + std::to_wstring(Server().Port());
    connection.m_strExtraHeaders = AnsiToWide(extraHeaders);
    connection.m_strAgentName = L"Velmora fuzz";
    connection.m_strCertificateFolder = (fuzzhome::Root() / "no-certificates").wstring();
    connection.m_receiveTimeout = std::chrono::milliseconds(3000);
    connection.SetDefaultUserName(L"agent", false);
    connection.SetDefaultPassword(L"DefaultS3cret", false);
    connection.m_strProxyUserName = L"proxy-agent";
    connection.m_strProxyPassword = L"ProxyS3cret";
    fuzzhome::WriteFile(LogFile(), "");
    connection.SetLogFile(LogFile().wstring(), true);
}

// What a framework request was told, kept beyond the request, which the framework deletes.
struct SCallbacks
{
    int count = 0;
    bool sound = true;
};

class CRecordingRequest : public CInternetSessionManager::CRequestBase
{
public:
    CRecordingRequest(SCallbacks& seen, bool secure, const std::string& headers, bool post)
        : m_seen(seen)
    {
        SetUrl(CString(secure ? L"https" : L"http") + L"://velmora.test/vr-scripts/api?sid=SidS3cret");
        m_strHeaders = CString(AnsiToWide(headers));
        if (post)
            SetBody("job=fuzz");
    }

    void OnError(DWORD code) override { Note(code != 0); }
    void OnFailure(int code) override
    {
        Note(code == CInternetSessionManager::FAILURE_URL_NOT_PARSABLE ||
            code == CInternetSessionManager::FAILURE_SCHEME_NOT_HTTP ||
            code == CInternetSessionManager::FAILURE_JSON_NOT_PARSABLE);
    }
    void OnHttpStatus(DWORD status, CHttpFile& file) override
    {
        Note(status != 200 && status != 407 && file.GetStatusCode() == status);
    }
    void OnJson(CHttpFile& file, const Json::Value&) override { Note(file.GetStatusCode() == 200); }
    void OnText(CHttpFile& file, const CString& text, const CString&) override
    {
        bool scalar = true;
        for (const wchar_t ch : text.Std())
            scalar = scalar && IsScalarValue(ch);
        Note(file.GetStatusCode() == 200 && scalar);
    }
    void OnBinary(CHttpFile& file, const std::string& body, const CString&) override
    {
        Note(file.GetStatusCode() == 200 && body.size() == file.GetLength());
    }

private:
    void Note(bool sound)
    {
        ++m_seen.count;
        m_seen.sound = m_seen.sound && sound;
    }

    SCallbacks& m_seen;
};

void CheckRequestFramework(bool secure, const std::string& headers, bool post)
{
    CInternetSessionManager& framework = CInternetSessionManager::Instance();
    // Forgets the proxy password an earlier run's agent typed (no profile, no keyring here).
    framework.ReloadProxyCredentials();
    framework.SetProxy(L"http://127.0.0.1:" + std::to_wstring(Server().Port()));
    framework.SetServerCredentials(L"server", L"ServerS3cret");
    framework.SetReceiveTimeout(std::chrono::milliseconds(3000));
    SCallbacks seen;
    framework.SendRequest(new CRecordingRequest(seen, secure, headers, post));
    Check(seen.count <= 1 && seen.sound);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::Root();
    Server();
    SetProxyCredentialPrompt(&Prompt());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> pieces = SplitFuzzAnswers(input);
    const std::string extraHeaders = pieces.front();
    pieces.erase(pieces.begin());
    CheckHeaderLines(extraHeaders);

    static CSslConnection connection;
    Prepare(connection, (flags & 1) != 0, extraHeaders);
    Prompt().asked = 0;
    Prompt().tryAgain = (flags & 2) != 0;
    Server().SetAnswers(pieces, (flags & 8) != 0);

    Check(connection.Connect());
    connection.SetRequestPath(L"/login?agent=x&sid=SidS3cret&pw=PwS3cret#part");
    const bool post = (flags & 4) != 0;
    const bool sent = connection.SendHttpRequest(post ? L"POST" : L"GET", post ? L"job=fuzz" : L"");
    std::wstring text;
    connection.ReadResponse(text);
    const long status = connection.GetStatusCode();
    if (sent) {
        Check(status > 0 && status != 401 && status != 407);
    } else {
        Check(status == 0 && text.empty());
    }
    for (const wchar_t ch : text)
        Check(IsScalarValue(ch));
    Check(Prompt().asked <= kMostSends);
    Check(Server().Requests().size() <= kMostRequests);
    connection.CloseRequest();
    if (input.find(kSecretMark) == std::string_view::npos)
        Check(ReadLog().find(kSecretMark) == std::string::npos);

    Prompt().asked = 0;
    Server().SetAnswers(pieces, (flags & 8) != 0);
    CheckRequestFramework((flags & 1) != 0, extraHeaders, post);
    Check(Prompt().asked <= kAgentPatience + 1);
    Check(Server().Requests().size() <= kMostRequests);
    return 0;
}
