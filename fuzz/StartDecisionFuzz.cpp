// A second start of the program with any command line while an instance runs: the start
// decision (development number, protocol URL, plain start), the hand-over of the URL over the
// real socket to the running instance, whose main window and activation record what arrives,
// and the URL's masking for the log. Checked: a development number runs beside the instance
// without the lock and hands nothing over; a protocol URL is delivered exactly once, with the
// message its kind asks for and its text as the socket carries it (UTF-8), and the start ends;
// a plain start only brings the running window forward, once; and the masked URL keeps no
// "tolog=" value and stays the same when masked again.
//   ./build-fuzz/bin/fuzz_StartDecisionFuzz -max_total_time=60

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzHome.h"
#include "FuzzWideInput.h"
#include "common/ProtocolUrl.h"
#include "common/SingleInstance.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct SReceived
{
    UINT message;
    WPARAM wParam;
    std::wstring text;
};

// The instance that runs: it holds the lock and has published its main window.
class CRunningInstance
{
public:
    explicit CRunningInstance(const std::filesystem::path& folder)
        : m_instance(folder, folder)
    {
        Check(m_instance.DecideStart(CString()).proceed && m_instance.HoldsInstanceLock());
        Check(m_instance.PublishMainWindow(m_window.GetSafeHwnd(), [this] { ++activations; }));
    }

    std::vector<SReceived> received;
    int activations = 0;

private:
    CMessageTarget m_window{[this](UINT message, WPARAM wParam, LPARAM lParam) {
        received.push_back({message, wParam, CMessagePayload::Get<CString>(lParam).Std()});
        return LRESULT{0};
    }};
    CSingleInstance m_instance;
};

const std::filesystem::path& RuntimeFolder()
{
    static const std::filesystem::path folder = fuzzhome::Root() / "runtime";
    return folder;
}

CRunningInstance& Running()
{
    static CRunningInstance running(RuntimeFolder());
    return running;
}

std::wstring LowerAscii(std::wstring text)
{
    for (wchar_t& ch : text)
        ch = ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
    return text;
}

void CheckMasked(const CString& url)
{
    const CString masked = CProtocolUrl::MaskedForLog(url);
    Check(CProtocolUrl::MaskedForLog(masked) == masked);
    const std::wstring lower = LowerAscii(masked.Std());
    const std::wstring key = L"tolog=";
    for (std::size_t at = lower.find(key); at != std::wstring::npos; at = lower.find(key, at + 1)) {
        const std::wstring_view value = std::wstring_view(lower).substr(at + key.size());
        Check(value.empty() || value.starts_with(L"***") || value.starts_with(L"&") || value.starts_with(L"|") ||
            value.starts_with(L"%7c"));
    }
    const UINT idle = CProtocolUrl::IdlePassMessage(url);
    Check(idle == WM_VRWEBSTART || idle == WM_WEBSTART || idle == WM_WEBMW);
}

// Pumps until the running instance's activation came (or a generous time passed).
void AwaitActivation(int before)
{
    CRunningInstance& running = Running();
    CMessageRouter::Global().PumpUntil(
        [&running, before] { return running.activations > before; }, std::chrono::seconds(5));
    CMessageRouter::Global().PumpPending();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CMessageRouter::Global().AttachToCurrentThread();
    fuzzhome::DataFolder();
    Running();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString commandLine(FuzzWideInput(data, size));
    CheckMasked(commandLine);

    CRunningInstance& running = Running();
    running.received.clear();
    const int activationsBefore = running.activations;
    CHandOverClient::STimings timings;
    timings.attempts = 1;
    CSingleInstance second(RuntimeFolder(), RuntimeFolder(), timings);
    const SStartDecision decision = second.DecideStart(commandLine);

    const bool url = CProtocolUrl::IsProtocolUrl(commandLine);
    if (!url && CSingleInstance::ReadNumber(commandLine) != 0) {
        Check(decision.proceed && decision.development && !second.HoldsInstanceLock());
        CMessageRouter::Global().PumpPending();
        Check(running.received.empty() && running.activations == activationsBefore);
        return 0;
    }
    Check(decision.anotherInstanceRunning && !decision.development && !second.HoldsInstanceLock());
    Check(!decision.proceed && decision.pendingUrl.IsEmpty());
    AwaitActivation(activationsBefore);
    Check(running.activations == activationsBefore + 1);
    if (!url) {
        Check(running.received.empty());
    } else {
        Check(running.received.size() == 1);
        const SReceived& received = running.received.front();
        Check(received.message == CProtocolUrl::SecondInstanceMessage(commandLine));
        Check(received.wParam == HANDOVER_FROM_SECOND_INSTANCE);
        Check(received.text == Utf8ToWide(WideToUtf8(commandLine.Std())));
    }
    fuzzhome::TrimApplicationLog();
    return 0;
}
