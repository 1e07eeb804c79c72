#include "offers/SCOfferBackuper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include <json/json.h>

#include "app/AppPaths.h"
#include "app/ApplicationLog.h"
#include "net/SessionContext.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "net/JsonText.h"

namespace {

// The file's lines without their ends, empty ones dropped, joined.
std::string JoinNonEmptyLines(const std::string& text)
{
    std::string joined;
    std::size_t start = 0;
    while (start < text.size()) {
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

}  // namespace

CSCOfferBackuper::CSCOfferBackuper()
{
    if (!Open())
        WriteApplicationLog(L"ServiceCenter-Sicherung kann nicht geöffnet werden.");
}

CSCOfferBackuper::~CSCOfferBackuper()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CSCOfferBackuper::Open()
{
    CString folder;
    if (!CAppPaths::GetDataFolder(folder, true))
        return false;
    const std::string path = WideToUtf8((folder + FileName).Std());
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return m_fd >= 0;
}

bool CSCOfferBackuper::IsEmpty() const
{
    struct stat status
    { };
    return m_fd >= 0 && ::fstat(m_fd, &status) == 0 && status.st_size == 0;
}

bool CSCOfferBackuper::ReadText(std::string& text) const
{
    text.clear();
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(m_fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

std::wstring CSCOfferBackuper::GetRestoreBody(const CSessionContext& session) const
{
    std::string text;
    if (m_fd < 0 || !ReadText(text))
        return {};
    const std::string joined = JoinNonEmptyLines(text);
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
        CString escaped(Utf8ToWide(offer.asString()));
        UrlEscapeSpecialChars(escaped);
        if (!first)
            body += L'#';
        body += escaped.Std();
        first = false;
    }
    body += L"&SID=" + session.GetSessionId();
    return body;
}

bool CSCOfferBackuper::Clear()
{
    if (m_fd < 0)
        return false;
    if (IsEmpty())
        return true;
    if (::ftruncate(m_fd, 0) != 0) {
        WriteApplicationLog(L"Fehler");
        return false;
    }
    return true;
}

// ---- upkeep (placeholder bodies until the backup's upkeep is built)

void CSCOfferBackuper::Backup(const std::wstring&) { }

bool CSCOfferBackuper::WriteBackup(const Json::Value&)
{
    return false;
}

bool CSCOfferBackuper::AddOffers(const std::vector<std::wstring>&)
{
    return false;
}
