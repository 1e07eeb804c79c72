#include "common/SingleInstance.h"
#include "common/WindowMessageIds.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <string_view>

#include "common/ApplicationLog.h"
#include "common/AtomicFile.h"
#include "common/HandOverServer.h"
#include "common/ProtocolUrl.h"
#include "platform/KnownFolders.h"
#include "platform/PosixFile.h"
#include "platform/WindowMessages.h"

namespace {

// The address file holds one path; anything longer is not one this program wrote.
constexpr std::size_t kMostAddressBytes = 4096;

void Log(const CString& text)
{
    WriteApplicationLog(text, false, false);
}

// The lock file, made when missing; one that exists on a read-only file system is opened for
// reading, which flock takes as well. -1 (errno set) when neither works.
int OpenLockFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 || (errno != EROFS && errno != EACCES))
        return fd;
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

}  // namespace

CSingleInstance::CSingleInstance()
    : CSingleInstance(KnownFolders::MakerFolder(KnownFolders::Create::Yes), KnownFolders::RuntimeFolder())
{ }

CSingleInstance::CSingleInstance(
    std::filesystem::path lockFolder, std::filesystem::path runtimeFolder, CHandOverClient::STimings timings)
    : m_lockFolder(std::move(lockFolder))
    , m_runtimeFolder(std::move(runtimeFolder))
    , m_timings(timings)
{ }

std::filesystem::path CSingleInstance::SocketPath() const
{
    if (m_runtimeFolder.empty())
        return {};
    // FNV-1a of the lock's folder: the same home gives the same name in every start.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : m_lockFolder.native()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    char name[40];
    std::snprintf(name, sizeof name, "velmora-%016llx.sock", static_cast<unsigned long long>(hash));
    return m_runtimeFolder / name;
}

CSingleInstance::~CSingleInstance()
{
    WithdrawMainWindow();
    // The lock file stays: removing it while another start opens it would let two starts lock
    // two different files.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

int CSingleInstance::ReadNumber(const CString& commandLine)
{
    const std::wstring& text = commandLine.Std();
    std::size_t pos = 0;
    while (pos < text.size() && std::iswspace(static_cast<wint_t>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-'))
        negative = text[pos++] == L'-';
    long long value = 0;
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos) {
        value = value * 10 + (text[pos] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;  // the sign still tells 0 from not 0
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

SStartDecision CSingleInstance::DecideStart(const CString& commandLine)
{
    SStartDecision decision;
    const bool protocolUrl = CProtocolUrl::IsProtocolUrl(commandLine);
    if (!protocolUrl && ReadNumber(commandLine) != 0) {
        decision.development = true;
        Log(L"Development start: development servers, further instances allowed.");
        return decision;
    }
    decision.anotherInstanceRunning = !TakeInstanceLock();
    if (protocolUrl) {
        if (decision.anotherInstanceRunning)
            return HandOverUrl(decision, commandLine);
        decision.pendingUrl = commandLine;
        return decision;
    }
    if (decision.anotherInstanceRunning &&
        HandOver(handover::ActivateOnly, CString()) != CHandOverClient::EResult::NoReceiver) {
        Log(L"Velmain already runs: its window was brought to the front.");
        decision.proceed = false;
    }
    return decision;
}

SStartDecision CSingleInstance::HandOverUrl(SStartDecision decision, const CString& url) const
{
    const CString logged = CProtocolUrl::MaskedForLog(url);
    switch (HandOver(CProtocolUrl::SecondInstanceMessage(url), url)) {
    case CHandOverClient::EResult::Delivered:
        Log(L"Protocol URL handed over to the running instance: " + logged);
        decision.proceed = false;
        break;
    case CHandOverClient::EResult::Unconfirmed:
        // The running instance took the request and may have queued it: starting here as well
        // could carry out the same URL twice.
        Log(L"Protocol URL sent to the running instance without confirmation: " + logged);
        decision.proceed = false;
        break;
    case CHandOverClient::EResult::NoReceiver:
        Log(L"No running instance takes the protocol URL; starting with it: " + logged);
        decision.pendingUrl = url;
        break;
    }
    return decision;
}

bool CSingleInstance::TakeInstanceLock()
{
    if (m_lockFd >= 0)
        return true;
    int fd = m_lockFolder.empty() ? -1 : OpenLockFile(LockPath());
    if (fd < 0 && !m_runtimeFolder.empty()) {
        // A home whose data cannot be written (read-only, full of other things) still keeps to
        // one instance per session.
        WriteApplicationLogWithError(
            L"Instance lock file of the data folder cannot be opened; the runtime folder's is used.", errno);
        fd = OpenLockFile(m_runtimeFolder / LockFileName);
    }
    if (fd < 0) {
        WriteApplicationLogWithError(L"Instance lock file cannot be opened; single-instance check skipped.", errno);
        return true;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_lockFd = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return false;
    WriteApplicationLogWithError(L"Instance lock cannot be taken; single-instance check skipped.", error);
    return true;
}

CHandOverClient::EResult CSingleInstance::HandOver(UINT message, const CString& text) const
{
    for (const std::filesystem::path& socket : HandOverSockets()) {
        const CHandOverClient::EResult result = CHandOverClient(socket, m_timings).HandOver(message, text);
        if (result != CHandOverClient::EResult::NoReceiver)
            return result;
    }
    return CHandOverClient::EResult::NoReceiver;
}

std::vector<std::filesystem::path> CSingleInstance::HandOverSockets() const
{
    std::vector<std::filesystem::path> sockets;
    if (const std::optional<std::filesystem::path> published = PublishedSocket())
        sockets.push_back(*published);
    const std::filesystem::path own = SocketPath();
    if (!own.empty() && (sockets.empty() || sockets.front() != own))
        sockets.push_back(own);
    return sockets;
}

std::optional<std::filesystem::path> CSingleInstance::PublishedSocket() const
{
    if (m_lockFolder.empty())
        return std::nullopt;
    const SRegularFileRead file = ReadRegularFile(AddressPath(), kMostAddressBytes);
    if (file.outcome != ERegularFileRead::Read)
        return std::nullopt;
    std::string_view text(file.bytes);
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    // Only what Publish writes: one absolute path, on one line.
    if (text.empty() || text.front() != '/' ||
        text.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos)
        return std::nullopt;
    return std::filesystem::path(std::string(text));
}

void CSingleInstance::WriteAddressFile() const
{
    int error = 0;
    if (!CAtomicFile::Write(
            AddressPath(), SocketPath().native() + "\n", CAtomicFile::Options{.keepBackup = false}, error))
        WriteApplicationLogWithError(
            L"The hand-over address cannot be written; starts of another runtime folder do not find this one.", error);
}

bool CSingleInstance::PublishMainWindow(HWND mainWindow, std::function<void()> activate)
{
    WithdrawMainWindow();
    if (m_runtimeFolder.empty())
        return false;
    m_mainWindow = mainWindow;
    m_activate = std::move(activate);
    m_activationTarget.Create([this](UINT message, WPARAM, LPARAM) { return OnActivateMessage(message); });
    m_server = std::make_unique<CHandOverServer>(
        SocketPath(), [this](UINT message, const CString& text) { return Deliver(message, text); });
    if (m_server->Start()) {
        if (!m_lockFolder.empty())
            WriteAddressFile();
        return true;
    }
    Log(L"Hand-overs of later starts cannot be received.");
    WithdrawMainWindow();
    return false;
}

void CSingleInstance::WithdrawMainWindow()
{
    if (m_server) {
        m_server->Stop();
        m_server.reset();
    }
    m_activationTarget.Destroy();
    m_mainWindow = nullptr;
    m_activate = nullptr;
}

// Listener thread: only posts, so that the UI thread does every window work.
bool CSingleInstance::Deliver(UINT message, const CString& text)
{
    if (message == handover::ActivateOnly) {
        if (!::IsWindow(m_mainWindow))
            return false;
    } else {
        if (!::PostMessage(m_mainWindow, message, HANDOVER_FROM_SECOND_INSTANCE, CMessagePayload::Of(text)))
            return false;
        Log(L"Protocol URL received from a second start: " + CProtocolUrl::MaskedForLog(text));
    }
    ::PostMessage(m_activationTarget.GetSafeHwnd(), UM_ACTIVATE_MAIN_WINDOW, 0, 0);
    return true;
}

LRESULT CSingleInstance::OnActivateMessage(UINT message)
{
    if (message == UM_ACTIVATE_MAIN_WINDOW && m_activate)
        m_activate();
    return 0;
}
