/*
 * Keeps a list of offers in one local file, refreshes it from the server and turns it into the
 * form body that sends the offers back. The constructor sets m_path once the file could be opened,
 * and an empty m_path makes reads and writes end early. Server answers arrive through the nested
 * request class, which passes its JSON on to WriteBackup. Changes from there, from AddOffers and
 * from Clear meet in ReplaceText, which writes the whole text; GetRestoreBody and AddOffers read
 * it back through ReadText and JoinNonEmptyLines.
 */
#include "offers/SCOfferBackuper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include <json/json.h>

#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "common/AtomicFile.h"
#include "net/InternetSessionManager.h"
#include "net/JsonText.h"
#include "net/SessionContext.h"
#include "net/SessionIdParameter.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

// The file's lines without their ends, empty ones dropped, joined.
std::string JoinNonEmptyLines(const std::string& text)
{
    std::string joined;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without an end counts too: end then becomes the text's size and start passes
        // it, which ends the loop. The lines ["a", and "b"] with an empty line between them give
        // ["a","b"].
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        joined += line;
        start = end + 1;
    }
    return joined;
}

constexpr std::size_t kSessionIdLength = 32;
constexpr UINT kMessageBoxOk = 0x0;

IApplicationShell* g_messageShell = nullptr;

// Compact JSON ended by CR LF, as the file keeps it.
std::string FileTextOf(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value) + "\r\n";
}

}  // namespace

// The answer of "job=getSCOffers" replaces the file; every other outcome leaves it alone.
class CSCOfferBackuper::CRequestSCBackuper : public CInternetSessionManager::CRequestBase
{
public:
    explicit CRequestSCBackuper(CSCOfferBackuper* backuper)
        : m_backuper(backuper)
    { }

    void OnJson(CHttpFile&, const Json::Value& root) override
    {
        if (m_backuper != nullptr)
            m_backuper->WriteBackup(root);
    }

private:
    // Not owned: the backuper must still exist when OnJson runs.
    CSCOfferBackuper* m_backuper;
};

void CSCOfferBackuper::SetMessageShell(IApplicationShell* shell)
{
    // Only the pointer is kept, so the shell must outlive its use here or be replaced by null
    // first.
    g_messageShell = shell;
}

void CSCOfferBackuper::ShowFileError()
{
    // Called right after the file call that failed: its errno is still the one it left.
    WriteApplicationLogWithError(L"ServiceCenter-Sicherung: Fehler beim Schreiben.", errno);
    if (g_messageShell != nullptr)
        g_messageShell->ShowMessage(CString(L"Fehler"), kMessageBoxOk);
}

std::wstring CSCOfferBackuper::EscapeOffer(const std::wstring& offer)
{
    std::string encoded;
    UrlEncode(WideToUtf8(offer), encoded);
    std::wstring escaped;
    escaped.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        // Turning "%20" into "+" after the encoding is unambiguous, since a percent sign of the
        // offer is itself coded: "a b%20" becomes "a%20b%2520" and then "a+b%2520".
        if (encoded.compare(i, 3, "%20") == 0) {
            escaped += L'+';
            i += 2;
        } else {
            escaped += static_cast<wchar_t>(encoded[i]);
        }
    }
    return escaped;
}

CSCOfferBackuper::CSCOfferBackuper()
{
    if (!Open())
        WriteApplicationLogWithError(L"ServiceCenter-Sicherung kann nicht geöffnet werden.", errno);
}

CSCOfferBackuper::~CSCOfferBackuper() = default;

bool CSCOfferBackuper::Open()
{
    CString folder;
    if (!CAppPaths::GetDataFolder(folder, true))
        return false;
    const std::filesystem::path path(WideToUtf8((folder + FileName).Std()));
    // Created when missing, so that a folder the backup cannot live in shows at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    // Set last, once the file could be opened or created, because IsOpen takes a non-empty path as
    // success. No descriptor stays open between calls.
    m_path = path;
    return true;
}

bool CSCOfferBackuper::IsEmpty() const
{
    struct stat status
    { };
    // Counts bytes, not offers: a file holding "[]" and CR LF has four bytes and is not empty. A
    // failed stat also gives false.
    return IsOpen() && ::stat(m_path.c_str(), &status) == 0 && status.st_size == 0;
}

bool CSCOfferBackuper::ReadText(std::string& text) const
{
    int errorNumber = 0;
    return CAtomicFile::Read(m_path, text, errorNumber);
}

std::wstring CSCOfferBackuper::GetRestoreBody(const CSessionContext& session) const
{
    std::string text;
    if (!IsOpen() || !ReadText(text))
        return {};
    const std::string joined = JoinNonEmptyLines(text);
    // An empty file leaves this array empty, so the result is then a body without offers, not an
    // empty string.
    Json::Value offers(Json::arrayValue);
    if (!joined.empty()) {
        std::string errors;
        if (!ParseJsonText(joined, offers, errors) || !offers.isArray())
            return {};
    }
    std::wstring body = L"job=addSCOFFER&angebote=";
    bool first = true;
    for (const Json::Value& offer : offers) {
        if (!offer.isString())
            continue;
        // Asking for the first offer written, not the first element, keeps a skipped non-string
        // element from leaving a stray "#": [1,"a","b"] gives "a#b".
        if (!first)
            body += L'#';
        body += EscapeOffer(Utf8ToWide(offer.asString()));
        first = false;
    }
    return WithSessionId(CString(body), CString(session.GetSessionId())).Std();
}

bool CSCOfferBackuper::Clear()
{
    if (!IsOpen())
        return false;
    if (IsEmpty())
        return true;
    if (!ReplaceText(std::string())) {
        WriteApplicationLog(L"Fehler");
        return false;
    }
    return true;
}

bool CSCOfferBackuper::ReplaceText(const std::string& text)
{
    // The old list stays whole until the new one is on disk: a kill at any moment leaves one
    // of the two, never an empty or torn file.
    CAtomicFile::Options options;
    options.keepBackup = false;
    int errorNumber = 0;
    if (CAtomicFile::Write(m_path, text, options, errorNumber))
        return true;
    WriteApplicationLogWithError(L"ServiceCenter-Sicherung kann nicht ersetzt werden.", errorNumber);
    return false;
}

void CSCOfferBackuper::Backup(const std::wstring& sessionId, const CString& country, const CString& language)
{
    if (sessionId.size() != kSessionIdLength)
        return;
    CString url;
    if (!CUrlDirectory::Instance().GetUrl(URLID_API_LITTLEJOBS, url, country, language))
        return;
    url += L"?job=getSCOffers";
    AppendSessionId(url, CString(sessionId));
    auto request = std::make_unique<CRequestSCBackuper>(this);
    request->SetUrl(url);
    // The request is released to the session manager here, so this method must not touch it
    // afterwards.
    CInternetSessionManager::Instance().SendRequest(request.release());
}

bool CSCOfferBackuper::WriteBackup(const Json::Value& answer)
{
    if (!IsOpen())
        return false;
    if (!ReplaceText(FileTextOf(answer))) {
        ShowFileError();
        return false;
    }
    return true;
}

bool CSCOfferBackuper::AddOffers(const std::vector<std::wstring>& offers)
{
    if (!IsOpen())
        return false;
    std::string text;
    if (!ReadText(text)) {
        ShowFileError();
        return false;
    }
    const std::string joined = JoinNonEmptyLines(text);
    Json::Value list(Json::arrayValue);
    if (!joined.empty()) {
        std::string errors;
        // Anything but an array of offers stays as it is: appending would destroy it.
        if (!ParseJsonText(joined, list, errors) || !(list.isArray() || list.isNull()))
            return false;
        // A file holding the JSON text null counts as a list with no offers yet.
        if (list.isNull())
            list = Json::Value(Json::arrayValue);
    }
    // New offers go behind the old ones, duplicates included: ["a"] with "a" and "b" added becomes
    // ["a","a","b"].
    for (const std::wstring& offer : offers)
        list.append(WideToUtf8(offer));
    if (!ReplaceText(FileTextOf(list))) {
        ShowFileError();
        return false;
    }
    return true;
}
