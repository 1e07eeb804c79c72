// The browser view's page bridge against a page of the in-process test server, under a display
// (xvfb-run -a build/bin/bench_BridgeBench):
//   BM_RawScriptRoundTrip       a bare script evaluation in WebKit and its answer (the baseline)
//   BM_ProgramCallsPage         CallJSStringFunction: script, page function, decoded answer
//   BM_PageCallsProgram         window.external.SendMessage from the page: the synchronous
//                               request to the program, the owner's handler, the answer
//                               (mean_us from the program's clock; median_us and p99_us of
//                               single calls from the page's clock, which WebKit coarsens to
//                               whole milliseconds)
//   BM_NavigationToResult       Navigate of a small own page until its KLVRRESULT text reached
//                               the owner
#include "support/WxBenchApp.h"
#include "common/WindowMessageIds.h"
#include "platform/CodePage.h"
#include "platform/MessageTarget.h"
#include "platform/wx/WebKitPage.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "server/BridgePages.h"
#include "server/TestServer.h"
#include "shell/ui/KLHtmlView.h"

#include <benchmark/benchmark.h>
#include <json/reader.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

CString Wide(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

// One wx application, one server and one window with a view for the whole program.
struct SBridgeSetup
{
    SBridgeSetup()
    {
        started = StartBenchWxApp();
        if (!started)
            return;
        pump = std::make_unique<CWxMessagePump>();
        RegisterBridgePagesEndpoints(server);
        server.Start();
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(600, 400));
        view = new CKLHtmlView(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        owner = std::make_unique<CMessageTarget>([this](UINT message, WPARAM, LPARAM) -> LRESULT {
            if (message == UM_TITLECOMMAND)
                ++results;
            return 0;
        });
        view->SetOwner(owner->GetSafeHwnd());
        view->EnableResultCallback(1);
        view->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            loadedUrl = FromWx(event.GetURL());
            event.Skip();
        });
        view->SetDocumentCompleteHandler([this] { completeUrl = loadedUrl; });
    }

    // Shows the page and waits until its document is complete, its scripts run. The view's
    // address is no sign of that: it names a navigation as soon as it is asked for, and a page
    // shown again keeps it all along; and the view's first blank page may complete after the
    // navigation was asked for.
    bool Open(const std::string& path)
    {
        const CString url = Wide(server.BaseUrl() + path);
        loadedUrl.Empty();
        completeUrl.Empty();
        view->Navigate(url);
        return RunBenchLoopUntil([&] { return completeUrl == url; });
    }

    bool started = false;
    std::unique_ptr<CWxMessagePump> pump;
    CTestServer server;
    wxFrame* frame = nullptr;
    CKLHtmlView* view = nullptr;
    std::unique_ptr<CMessageTarget> owner;
    int results = 0;
    CString loadedUrl;    // of the last load the engine finished
    CString completeUrl;  // of the last document complete with its scripts
};

SBridgeSetup& Setup()
{
    static SBridgeSetup setup;
    return setup;
}

void BM_RawScriptRoundTrip(benchmark::State& state)
{
    SBridgeSetup& setup = Setup();
    if (!setup.started || !setup.Open("/bridge/functions")) {
        state.SkipWithError("no display or no page");
        return;
    }
    wxWebView* web = wxWebView::New(setup.frame, wxID_ANY);
    {
        // The binding goes before its engine view does: it lets go of the view's signals.
        CWebKitPage page(web->GetNativeBackend(), nullptr);
        for (auto _ : state) {
            const CWebKitPage::SScriptResult result = page.RunScript("1+1");
            benchmark::DoNotOptimize(result.text);
        }
    }
    web->Destroy();
}
BENCHMARK(BM_RawScriptRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ProgramCallsPage(benchmark::State& state)
{
    SBridgeSetup& setup = Setup();
    if (!setup.started || !setup.Open("/bridge/functions")) {
        state.SkipWithError("no display or no page");
        return;
    }
    CString result;
    for (auto _ : state) {
        if (!setup.view->CallJSStringFunction(1, L"A-1", result)) {
            state.SkipWithError("addOffer failed");
            break;
        }
    }
}
BENCHMARK(BM_ProgramCallsPage)->Unit(benchmark::kMicrosecond);

void BM_PageCallsProgram(benchmark::State& state)
{
    SBridgeSetup& setup = Setup();
    if (!setup.started || !setup.Open("/bridge/bench")) {
        state.SkipWithError("no display or no page");
        return;
    }
    std::vector<double> times;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CString answer;
        if (!setup.view->CallJSStringFunction(1, L"200", answer)) {
            state.SkipWithError("the page's calls failed");
            return;
        }
        Json::Value parsed;
        const std::string json = WideToUtf8(answer.GetString());
        std::string errors;
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        reader->parse(json.data(), json.data() + json.size(), &parsed, &errors);
        for (const Json::Value& time : parsed)
            times.push_back(time.asDouble());
    }
    if (times.empty())
        return;
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["mean_us"] = elapsed.count() / static_cast<double>(times.size());
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["calls"] = static_cast<double>(times.size());
}
BENCHMARK(BM_PageCallsProgram)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NavigationToResult(benchmark::State& state)
{
    SBridgeSetup& setup = Setup();
    if (!setup.started) {
        state.SkipWithError("no display");
        return;
    }
    int page = 0;
    for (auto _ : state) {
        const int before = setup.results;
        setup.view->Navigate(Wide(setup.server.BaseUrl() + "/bridge/result?r=R" + std::to_string(++page)));
        if (!RunBenchLoopUntil([&] { return setup.results > before; })) {
            state.SkipWithError("no result arrived");
            break;
        }
    }
}
BENCHMARK(BM_NavigationToResult)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
