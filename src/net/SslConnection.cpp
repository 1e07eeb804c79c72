#include "net/SslConnection.h"

#include "common/IniReaders.h"
#include "common/SecretMasking.h"
#include "common/TextHelpers.h"
#include "net/ProxyCredentialPrompt.h"
#include "net/WinInetErrors.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/WideTextWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <cwctype>
#include <new>
#include <utility>
#include <vector>

CSslConnection g_sslConnection;

namespace {

constexpr int kMostSends = 20;
constexpr DWORD kFileNotFound = 2;   // the store's folder is missing
constexpr DWORD kInvalidHandle = 6;  // a request on a connection that is not open
constexpr DWORD kCertificateNotFound = 0x80092004;

const wchar_t* const kCannotPerform = L"Cannot perform http request";
const wchar_t* const kCertificateMissing =
    L"Cannot perform http request, client authentication needed but couldnt detect required client certificate";
const wchar_t* const kCertificateInvalid =
    L"Cannot perform http request, client authentication needed, invalid client certificate is used";

std::wstring Trimmed(const std::wstring& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(c); });
    const auto last = std::find_if_not(text.rbegin(), text.rend(), [](wchar_t c) { return std::iswspace(c); }).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

// The characters of the ANSI code page's bytes from 0x80 up, as the code page converts them
// (one character per byte), looked up instead of converted byte by byte. The code page follows
// the agent's market, so each thread keeps the table of the code page it last decoded with.
const std::array<wchar_t, 128>& AnsiUpperHalf()
{
    struct STable
    {
        std::optional<EAnsiCodePage> codePage;
        std::array<wchar_t, 128> characters{};
    };
    thread_local STable table;
    const EAnsiCodePage current = GetAnsiCodePage();
    if (table.codePage != current) {
        std::string bytes;
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            bytes += static_cast<char>(byte);
        const std::wstring wide = CodePageToWide(bytes, current);
        for (std::size_t index = 0; index < table.characters.size(); ++index)
            table.characters[index] = index < wide.size() ? wide[index] : L'\xFFFD';
        table.codePage = current;
    }
    return table.characters;
}

// The text in the ANSI code page; an empty text needs no converter.
std::string AnsiBytes(const std::wstring& text)
{
    return text.empty() ? std::string() : WideToAnsi(text);
}

bool IsUtf8ContentType(const std::string& contentType)
{
    return LowerAscii(contentType).find("charset=utf-8") != std::string::npos;
}

}  // namespace

// Decodes an answer's bytes to wide text, written straight into the text (which never needs
// more characters than the answer has bytes). The bytes may come in pieces, cut anywhere: the
// pieces give the same text as the whole answer at once.
//
// UTF-8 the forgiving way the servers' older pages need: a broken sequence gives U+FFFD and its
// offending byte as a Latin-1 character, a stray byte from 0x80 up stands for itself, and an
// unfinished sequence at the end is dropped. The ANSI code page otherwise; a zero byte in such
// an answer ends nothing: it is left out, and the rest of the answer kept.
class CAnswerDecoder
{
public:
    CAnswerDecoder(std::wstring& text, std::size_t mostCharacters, IWideTextFilter* filter, bool utf8)
        : m_writer(text, mostCharacters, filter)
        , m_upperHalf(utf8 ? nullptr : &AnsiUpperHalf())
    { }

    void Put(const char* data, std::size_t size)
    {
        const auto* in = reinterpret_cast<const unsigned char*>(data);
        if (m_upperHalf)
            PutAnsi(in, in + size);
        else
            PutUtf8(in, in + size);
    }
    // After the last piece: the text is complete.
    void Finish() { m_writer.Finish(); }

private:
    void PutUtf8(const unsigned char* in, const unsigned char* const end);
    void PutAnsi(const unsigned char* in, const unsigned char* const end);

    CWideTextWriter m_writer;
    const std::array<wchar_t, 128>* m_upperHalf;  // null: UTF-8
    // A sequence that the last piece began: what it gave so far and how many bytes it lacks.
    char32_t m_codePoint = 0;
    int m_pending = 0;
};

void CAnswerDecoder::PutUtf8(const unsigned char* in, const unsigned char* const end)
{
    CWideTextWriter& writer = m_writer;
    char32_t codePoint = m_codePoint;
    int pending = m_pending;
    while (in < end) {
        if (pending == 0) {
            in = writer.PutAsciiRun(in, end);
            if (in == end)
                break;
            // Whole two- and three-byte sequences at once, as the steps below would decode them.
            if ((in[0] & 0xE0) == 0xC0 && end - in >= 2 && (in[1] & 0xC0) == 0x80) {
                writer.Put(static_cast<wchar_t>(((in[0] & 0x1F) << 6) | (in[1] & 0x3F)));
                in += 2;
                continue;
            }
            if ((in[0] & 0xF0) == 0xE0 && end - in >= 3 && (in[1] & 0xC0) == 0x80 && (in[2] & 0xC0) == 0x80) {
                const char32_t sequence = ((in[0] & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F);
                writer.Put(sequence >= 0xD800 && sequence <= 0xDFFF ? L'\xFFFD' : static_cast<wchar_t>(sequence));
                in += 3;
                continue;
            }
        }
        const unsigned char byte = *in++;
        if (pending > 0) {
            if ((byte & 0xC0) == 0x80) {
                codePoint = (codePoint << 6) | (byte & 0x3F);
                if (--pending == 0) {
                    // Not every number a sequence can carry is a character a wide text may hold.
                    const bool character = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
                    writer.Put(character ? static_cast<wchar_t>(codePoint) : L'\xFFFD');
                }
                continue;
            }
            writer.Put(L'\xFFFD');
            writer.Put(static_cast<wchar_t>(byte));
            pending = 0;
            continue;
        }
        if (byte < 0x80) {
            writer.Put(static_cast<wchar_t>(byte));
        } else if ((byte & 0xE0) == 0xC0) {
            codePoint = byte & 0x1F;
            pending = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            codePoint = byte & 0x0F;
            pending = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            codePoint = byte & 0x07;
            pending = 3;
        } else {
            writer.Put(static_cast<wchar_t>(byte));
        }
    }
    m_codePoint = codePoint;
    m_pending = pending;
}

void CAnswerDecoder::PutAnsi(const unsigned char* in, const unsigned char* const end)
{
    const std::array<wchar_t, 128>& upperHalf = *m_upperHalf;
    CWideTextWriter& writer = m_writer;
    while (in < end) {
        in = writer.PutAsciiRun(in, end);
        if (in == end)
            break;
        const unsigned char byte = *in++;
        if (byte >= 0x80)
            writer.Put(upperHalf[byte - 0x80]);
        else if (byte != 0)
            writer.Put(static_cast<wchar_t>(byte));
    }
}

// The answer of a request decoded while it arrives (DecodeNextAnswerWhileReceiving): a
// successful answer (2xx) is decoded piece by piece, with the reader's filter, into the text
// that the reader then takes over.
class CDecodingBodySink final : public IHttpBodySink
{
public:
    explicit CDecodingBodySink(IWideTextFilter& filter)
        : m_filter(filter)
    { }

    bool Begin(long status, const char* contentType, curl_off_t length) override
    {
        // Each send of the request (after a challenge) brings an answer of its own.
        m_decoder.reset();
        m_complete = false;
        if (status < 200 || status > 299)
            return false;
        m_status = status;
        m_utf8 = contentType != nullptr && IsUtf8ContentType(contentType);
        const std::size_t reserve =
            length > 0 && length <= kMostReservedCharacters ? static_cast<std::size_t>(length) : 0;
        m_decoder.emplace(m_text, reserve, &m_filter, m_utf8);
        return true;
    }
    void Take(const char* data, std::size_t size) override { m_decoder->Put(data, size); }

    // After a transfer: whether the answer it brought is the one decoded here.
    void Complete(const SHttpOutcome& answer)
    {
        if (!m_decoder)
            return;
        m_decoder->Finish();
        m_decoder.reset();
        m_complete = answer.error == 0 && answer.status == m_status &&
            m_utf8 == (answer.hasContentType && IsUtf8ContentType(answer.contentType));
        // The text of a failed transfer (one refused for its size among them) is nobody's.
        if (!m_complete)
            m_text = std::wstring();
    }
    // The text for a reader with `filter`, once; false when there is none for it.
    bool Take(IWideTextFilter& filter, std::wstring& out, bool& utf8)
    {
        if (!m_complete || &filter != &m_filter)
            return false;
        m_complete = false;
        out = std::move(m_text);
        m_text = std::wstring();
        utf8 = m_utf8;
        return true;
    }

private:
    // An announced length beyond this is not trusted for reserving memory ahead of the text.
    static constexpr curl_off_t kMostReservedCharacters = 64 * 1024 * 1024;

    IWideTextFilter& m_filter;
    std::wstring m_text;
    std::optional<CAnswerDecoder> m_decoder;
    long m_status = 0;
    bool m_utf8 = false;
    bool m_complete = false;
};

namespace {

void DecodeWhole(const std::string& bytes, std::wstring& text, IWideTextFilter* filter, bool utf8)
{
    CAnswerDecoder decoder(text, bytes.size(), filter, utf8);
    decoder.Put(bytes.data(), bytes.size());
    decoder.Finish();
}

}  // namespace

CSslConnection::CSslConnection()
    : m_transfer(std::make_unique<CCurlTransfer>())
{
    ReadProxyIni();
}

CSslConnection::~CSslConnection()
{
    // Before the members go: the request service must not pick up a half-destroyed connection.
    WithdrawRequestTransport(this);
    CloseHandles();
}

void CSslConnection::SetSecure(bool secure)
{
    Lock lock(m_mutex);
    m_nPort = secure ? 443 : 80;
    m_dwRequestFlags = secure ? wininet::HTTPS_FLAGS : wininet::HTTP_FLAGS;
    if (!secure) {
        m_certificate.reset();
        m_bStoreOpen = false;
    }
}

void CSslConnection::SetLogFile(const std::wstring& path, bool on)
{
    Lock lock(m_mutex);
    m_strLogFile = path;
    m_bLogging = on ? TRUE : FALSE;
}

void CSslConnection::SetDefaultUserName(const std::wstring& name, bool alsoCurrent)
{
    Lock lock(m_mutex);
    m_strDefaultUserName = name;
    m_strUserName = alsoCurrent ? name : std::wstring();
}

void CSslConnection::SetDefaultPassword(const std::wstring& password, bool alsoCurrent)
{
    Lock lock(m_mutex);
    m_strDefaultPassword = password;
    m_strPassword = alsoCurrent ? password : std::wstring();
}

bool CSslConnection::ReadProxyIni()
{
    // Read like the other settings files: a FIFO or a huge file under that name is refused.
    std::vector<CString> lines;
    if (!ReadTextFileLines(L"proxy.ini", lines))
        return false;
    static const std::wstring userKey = L"proxy_user:";
    static const std::wstring passwordKey = L"proxy_pw:";
    Lock lock(m_mutex);
    for (const CString& text : lines) {
        const std::wstring& line = text.Std();
        if (line.compare(0, userKey.size(), userKey) == 0)
            m_strProxyUserName = Trimmed(line.substr(userKey.size()));
        else if (line.compare(0, passwordKey.size(), passwordKey) == 0)
            m_strProxyPassword = Trimmed(line.substr(passwordKey.size()));
    }
    return true;
}

CSslConnection::Lock CSslConnection::TakeOver()
{
    Lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        // Another thread runs a request on this connection: end its transfer rather than wait
        // for the server.
        m_transfer->Abort();
        lock.lock();
    }
    return lock;
}

bool CSslConnection::Connect()
{
    Lock lock = TakeOver();
    try {
        CloseHandlesLocked();
        m_transfer->ClearAbort();
        m_bSessionOpen = true;
        if (!IsUsableHost(m_strServerName) || m_nPort < 0 || m_nPort > 65535) {
            FailAndClose(L"Cannot connect to internet", wininet::ERROR_INTERNET_INVALID_URL);
            return false;
        }
        const bool secure = (m_dwRequestFlags & wininet::INTERNET_FLAG_SECURE) != 0;
        const int port = m_nPort != 0 ? m_nPort : (secure ? 443 : 80);
        m_connection = SSslConnectionTarget{m_strServerName, port, secure};
        m_dwLastErrorCode = 0;
        return true;
    } catch (const std::bad_alloc&) {
        Fail(L"Memory Exception occured", wininet::ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
}

bool CSslConnection::IsUsableHost(const std::wstring& host)
{
    // The host becomes part of a URL: anything that would change that URL's meaning (a path,
    // user information, a query, white space) is refused rather than sent somewhere else.
    if (host.empty())
        return false;
    return std::none_of(host.begin(), host.end(), [](wchar_t c) {
        return c <= L' ' || c == 0x7F || std::wstring_view(L"/\\@?#%\"<>^`{|}").find(c) != std::wstring_view::npos;
    });
}

void CSslConnection::SetRequestPath(const std::wstring& path)
{
    Lock lock(m_mutex);
    std::wstring escaped;
    escaped.reserve(path.size());
    for (const wchar_t c : path) {
        if (c == L'#')
            escaped += L"%23";
        else
            escaped += c;
    }
    if (m_bLogging)
        WriteLog(escaped);
    m_strRequestPath = std::move(escaped);
}

SHttpExchange CSslConnection::BuildExchange(const std::string& verb, const std::string& body) const
{
    SHttpExchange exchange;
    const bool ipv6Literal = m_connection->host.find(L':') != std::wstring::npos && m_connection->host.front() != L'[';
    const std::wstring host = ipv6Literal ? L"[" + m_connection->host + L"]" : m_connection->host;
    std::wstring path = m_strRequestPath;
    if (path.empty() || path.front() != L'/')
        path.insert(path.begin(), L'/');
    exchange.url = CCurlTransfer::ReadyUrl(WideToUtf8(
        (m_connection->secure ? L"https://" : L"http://") + host + L":" + std::to_wstring(m_connection->port) + path));
    exchange.verb = verb;
    exchange.body = body;
    // Most of these are empty for most requests: they cost no conversion then.
    if (!m_strExtraHeaders.empty())
        exchange.headers = CCurlTransfer::SplitHeaderLines(WideToAnsi(m_strExtraHeaders));
    exchange.agent = WideToUtf8(m_strAgentName);
    exchange.userName = AnsiBytes(m_request->userName);
    exchange.password = AnsiBytes(m_request->password);
    exchange.proxyUserName = AnsiBytes(m_request->proxyUserName);
    exchange.proxyPassword = AnsiBytes(m_request->proxyPassword);
    exchange.proxy = WideToUtf8(m_strProxy);
    exchange.extraCaFile = m_strExtraCaFile;
    if (m_request->withClientCertificate && m_certificate) {
        exchange.clientCertificatePem = m_certificate->certificatePem;
        exchange.clientKeyPem = m_certificate->keyPem;
    }
    exchange.receiveTimeout = m_receiveTimeout;
    return exchange;
}

bool CSslConnection::SendHttpRequest(const std::wstring& verb, const std::wstring& body)
{
    return SendHttpRequestThen(verb, body, nullptr);
}

bool CSslConnection::SendHttpRequestThen(
    const std::wstring& verb, const std::wstring& body, const std::function<void()>& whileWaiting)
{
    Lock lock(m_mutex);
    IWideTextFilter* const decodeWith = std::exchange(m_decodeNextWith, nullptr);
    // Once per request, however many sends its challenges take; at the latest on the way out.
    bool waited = false;
    const auto waitOnce = [&waited, &whileWaiting] {
        if (!waited && whileWaiting) {
            waited = true;
            whileWaiting();
        }
    };
    struct SAtReturn
    {
        const decltype(waitOnce)& call;
        ~SAtReturn() { call(); }
    } atReturn{waitOnce};
    if (m_request)
        return Fail(L"Request already open", 0);
    if (!m_bSessionOpen || !m_connection)
        return FailAndClose(kCannotPerform, kInvalidHandle);
    const std::uint64_t epoch = m_epoch;
    m_request.emplace();
    if (decodeWith)
        m_request->decoding = std::make_shared<CDecodingBodySink>(*decodeWith);
    if (m_bLogging)
        WriteLog(L"SendHttpRequest USER+PW => " + m_strUserName);
    m_request->userName = m_strUserName;
    m_request->password = m_strPassword;

    const std::string verbBytes = WideToUtf8(verb);
    const std::string bodyBytes = AnsiBytes(body);
    int tries = 0;
    bool proxyTried = false;
    bool authTried = false;
    while (tries < kMostSends) {
        if (m_bLogging)
            WriteLog(L"tries: " + std::to_wstring(tries) + L" | ProxyTried: " + std::to_wstring(proxyTried ? 1 : 0) +
                L" | Auth: " + std::to_wstring(authTried ? 1 : 0));
        SHttpExchange exchange = BuildExchange(verbBytes, bodyBytes);
        exchange.whileWaiting = waitOnce;
        exchange.bodySink = m_request->decoding.get();
        SHttpOutcome outcome = m_transfer->Perform(exchange);
        if (m_request->decoding)
            m_request->decoding->Complete(outcome);
        if (outcome.error != 0)
            WriteLog(L"transport: " + Utf8ToWide(outcome.errorDetail) + L" - " + wininet::ErrorText(outcome.error));
        if (outcome.error == wininet::ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED) {
            if (!SelectClientCertificate())
                return Fail(kCertificateMissing, wininet::ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED);
            m_request->withClientCertificate = true;
            ++tries;
            continue;
        }
        if (outcome.error == wininet::ERROR_INTERNET_INVALID_CA)
            return Fail(kCertificateInvalid, outcome.error);
        if (outcome.error != 0)
            return Fail(kCannotPerform, outcome.error);
        if (outcome.status != 401 && outcome.status != 407) {
            m_request->answer = std::move(outcome);
            m_request->answered = true;
            m_dwLastErrorCode = 0;
            return true;
        }
        if (outcome.status == 401) {
            if (authTried) {
                WriteLog(L"HTTP_STATUS_DENIED => CANCEL");
                return false;
            }
            m_strUserName = m_strDefaultUserName;
            m_strPassword = m_strDefaultPassword;
            m_request->userName = m_strUserName;
            m_request->password = m_strPassword;
            authTried = true;
            WriteLog(L"HTTP_STATUS_DENIED => Set Default VR USer & PW (continue)");
            ++tries;
            continue;
        }
        const bool retry = HandleProxyChallenge(lock, proxyTried);
        if (m_epoch != epoch)
            return false;  // the connection was closed and reopened while the agent was asked
        if (!retry) {
            WriteLog(L"HTTP_STATUS_PROXY_REQ => Anmeldung am Proxy nicht OK (CANCEL)");
            return false;
        }
        WriteLog(L"HTTP_STATUS_PROXY_REQ => Anmeldung am Proxy OK (continue)");
        ++tries;
    }
    m_dwLastErrorCode = 0;
    return false;
}

bool CSslConnection::HandleProxyAuth(bool& proxyTried)
{
    Lock lock(m_mutex);
    return HandleProxyChallenge(lock, proxyTried);
}

bool CSslConnection::HandleProxyChallenge(Lock& lock, bool& proxyTried)
{
    if (!m_request)
        return false;
    if (!proxyTried) {
        WriteLog(L"HandleProxyAuth => Set Proxy Auth : " + m_strProxyUserName);
        m_request->proxyUserName = m_strProxyUserName;
        m_request->proxyPassword = m_strProxyPassword;
        proxyTried = true;
        return true;
    }
    WriteLog(L"HandleProxyAuth => Fehler abfrage aufgrund versuchtem ProxyAuth");
    return AskForProxyCredentials(lock);
}

bool CSslConnection::AskForProxyCredentials(Lock& lock)
{
    IProxyCredentialPrompt* prompt = GetProxyCredentialPrompt();
    if (!prompt)
        return false;
    std::wstring userName = m_strProxyUserName;
    std::wstring password = m_strProxyPassword;
    const HWND owner = m_hOwnerWindow;
    const std::uint64_t epoch = m_epoch;
    // The dialog may take long and runs on the UI thread, which must be able to close this
    // connection meanwhile (a new request cancels this one), so the connection is not held.
    lock.unlock();
    const bool retry = prompt->AskProxyCredentials(owner, userName, password);
    lock.lock();
    if (m_epoch != epoch || !m_request || !retry)
        return false;
    m_strProxyUserName = userName;
    m_strProxyPassword = password;
    WriteLog(L"HandleProxyAuth => Praxy Auth abfragen : " + m_strProxyUserName);
    m_request->proxyUserName = m_strProxyUserName;
    m_request->proxyPassword = m_strProxyPassword;
    return true;
}

std::filesystem::path CSslConnection::CertificateStoreFolder() const
{
    std::filesystem::path root = m_strCertificateFolder.empty()
        ? KnownFolders::DataFolder(KnownFolders::kProductName, KnownFolders::Create::No) / "certificates"
        : std::filesystem::path(m_strCertificateFolder);
    return root / WideToUtf8(CClientCertificateStore::StoreName(m_nStoreIndex));
}

bool CSslConnection::SelectClientCertificate()
{
    Lock lock(m_mutex);
    if (!m_bStoreOpen) {
        if (m_nStoreIndex < 0 || m_nStoreIndex > 3)
            m_nStoreIndex = 0;
        if (!CClientCertificateStore(CertificateStoreFolder()).Exists())
            return FailAndClose(
                std::wstring(L"Cannot open system store ") + CClientCertificateStore::StoreName(m_nStoreIndex),
                kFileNotFound);
        m_bStoreOpen = true;
    }
    if (!m_certificate) {
        m_certificate = CClientCertificateStore(CertificateStoreFolder())
                            .FindByIssuerUnit(m_strCertOrganisationalUnit, m_strPkcs12Password);
        if (!m_certificate)
            return FailAndClose(L"Cannot find the required certificate", kCertificateNotFound);
        WriteLog(L"client certificate from " + Utf8ToWide(m_certificate->fileName));
    }
    m_dwLastErrorCode = 0;
    return true;
}

std::wstring& CSslConnection::ReadResponse(std::wstring& out)
{
    return Decode(out, nullptr);
}

std::wstring& CSslConnection::ReadFilteredResponse(std::wstring& out, IWideTextFilter& filter)
{
    return Decode(out, &filter);
}

void CSslConnection::DecodeNextAnswerWhileReceiving(IWideTextFilter& filter)
{
    Lock lock(m_mutex);
    m_decodeNextWith = &filter;
}

std::wstring& CSslConnection::Decode(std::wstring& out, IWideTextFilter* filter)
{
    Lock lock(m_mutex);
    out.clear();
    if (!m_request || !m_request->answered)
        return out;
    const SHttpOutcome& answer = m_request->answer;
    bool utf8 = answer.hasContentType && IsUtf8ContentType(answer.contentType);
    // Decoded while it arrived, for this reader: handed over as it is.
    const bool decoded = filter && m_request->decoding && m_request->decoding->Take(*filter, out, utf8);
    if (!decoded && answer.bodyTaken) {
        // Its bytes went to the decoder alone, and its text was made for another reader.
        WriteLog(L"Answer decoded for another reader: not read again");
        return out;
    }
    if (!decoded)
        DecodeWhole(answer.body, out, filter, utf8);
    if (utf8)
        return out;
    // The answer itself may carry session data; its size is enough to follow the exchange.
    if (m_bLogging)
        WriteLog(L"Return from Server: " + std::to_wstring(out.size()) + L" characters");
    return out;
}

long CSslConnection::GetStatusCode() const
{
    Lock lock(m_mutex);
    return m_request && m_request->answered ? m_request->answer.status : 0;
}

void CSslConnection::CloseRequest()
{
    Lock lock(m_mutex);
    EndRequestLocked();
}

void CSslConnection::EndRequestLocked()
{
    if (m_request && m_request->answered)
        m_transfer->GiveBackBody(std::move(m_request->answer.body));
    m_request.reset();
}

void CSslConnection::CloseHandles()
{
    Lock lock = TakeOver();
    CloseHandlesLocked();
}

void CSslConnection::CloseHandlesLocked()
{
    EndRequestLocked();
    m_connection.reset();
    m_bSessionOpen = false;
    m_certificate.reset();
    m_bStoreOpen = false;
    ++m_epoch;
}

void CSslConnection::Abort()
{
    m_transfer->Abort();
}

bool CSslConnection::IsSessionOpen() const
{
    Lock lock(m_mutex);
    return m_bSessionOpen;
}

DWORD CSslConnection::GetLastErrorCode() const
{
    Lock lock(m_mutex);
    return m_dwLastErrorCode;
}

std::wstring CSslConnection::GetLastErrorText() const
{
    Lock lock(m_mutex);
    return m_strLastErrorText;
}

bool CSslConnection::Fail(const std::wstring& text, DWORD code)
{
    m_strLastErrorText = text;
    // Stored before the line is written, so that the line shows the code of this failure.
    m_dwLastErrorCode = code;
    WriteLog(text);
    return false;
}

bool CSslConnection::FailAndClose(const std::wstring& text, DWORD code)
{
    Fail(text, code);
    CloseHandlesLocked();
    return false;
}

bool CSslConnection::WriteLog(const std::wstring& text)
{
    Lock lock(m_mutex);
    if (!m_bLogging)
        return true;
    FILE* file = std::fopen(WideToUtf8(m_strLogFile).c_str(), "a");
    if (!file)
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M:%S - ", &local);
    const std::string line = std::string("\n") + stamp + "# " + std::to_string(m_dwLastErrorCode) + ": " +
        WideToUtf8(MaskSecretsForLog(CString(text)).Std());
    std::fputs(line.c_str(), file);
    std::fclose(file);
    return true;
}
