// The hotel-name suggestions while the agent types, against the in-process test server's name
// search, under a display (xvfb-run -a build/bin/bench_NameSearchBench):
//   BM_BareNameSearchGet    libcurl GET of the very URL the field sent, with the same Basic
//                           header, on one easy handle kept alive: what the server and the
//                           loopback cost (the baseline)
//   BM_KeystrokeToDropDown  a text change in the hotel-name field of a small bar, the type-ahead's
//                           timer action (called at once: the 50 ms delay is the design's, not a
//                           cost), the request on the suggestions' own channel, the answer parsed
//                           and the drop-down filled and placed
// Counters: ms_per_key (milliseconds per keystroke or GET) and, for the keystroke, x_bare: its
// time over the bare GET's in the same run (run the baseline too; a ratio of two runs means
// little on a busy machine). The needles change every keystroke, as a typing agent's do.
#include "support/BareGet.h"
#include "support/LoopbackAgent.h"
#include "support/WxBenchApp.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/RequestTransport.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "net/SslConnection.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "platform/wx/WxMessagePump.h"
#include "search/SearchBarIds.h"
#include "search/SearchBarState.h"
#include "search/ui/DreamReader.h"
#include "search/ui/DreamReaderListCtrl.h"
#include "search/ui/TypeAhead.h"
#include "server/NameSearchEndpoints.h"
#include "server/TestServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <json/json.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr const wchar_t* kNeedles[] = {L"a", L"e", L"o", L"r", L"n", L"l"};
constexpr UINT_PTR kHotelNameTimer = 2;

// An agent of the German market logged in against the test server, a bar window with the
// hotel-name field and its type-ahead, and the application's drop-down: made once.
struct SNameSearchSetup
{
    SNameSearchSetup()
    {
        if (!StartBenchWxApp())
            return;
        pump = std::make_unique<CWxMessagePump>();
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        const char* home = std::getenv("HOME");
        CProfile::OpenFile(std::filesystem::path(home != nullptr ? home : ".") / "bench-profile.sqlite");
        StartServer();
        LogIn();

        frame = new wxFrame(nullptr, wxID_ANY, "name search bench", wxPoint(0, 0), wxSize(400, 120));
        edit = new wxTextCtrl(frame, BarId::HotelName, wxString(), wxDefaultPosition, wxSize(160, -1));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(edit, 0, wxALL, 20);
        frame->SetSizer(sizer);
        typeAhead = std::make_unique<CTypeAhead>(app.SearchContext(), frame, bar.GetSafeHwnd(), state);
        frame->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { typeAhead->OnTextChanged(event.GetId()); });
        state.strPort = L"654";
        dropDown = CDreamReader::CreateInstance(app.SearchContext());
        frame->Show();
        frame->Layout();
        Clear();
        ready = FocusField() && Keystroke(0) && !url.empty();
    }

    void StartServer()
    {
        auto endpoints = std::make_shared<CNameSearchEndpoints>(server);
        server.OnGet(CNameSearchEndpoints::kPath,
            [this, endpoints](const httplib::Request& request, httplib::Response& response) {
                {
                    std::lock_guard lock(urlMutex);
                    url = server.BaseUrl() + request.target;
                }
                endpoints->Handle(request, response);
            });
        server.Start();
        vel::test::UseLoopbackServer(server.Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
    }

    void LogIn() { vel::test::LogInGermanAgent(app, L"/vr-scripts/api/search.php"); }

    // The field needs the keyboard focus (the type-ahead asks nothing for a field the agent
    // left); without a window manager the X focus is given with xdotool.
    bool FocusField()
    {
        std::system("xdotool search --sync --onlyvisible --name '^name search bench$' windowfocus --sync "
                    ">/dev/null 2>&1");
        RunBenchLoopUntil([] { return false; }, 150ms);
        edit->SetFocus();
        return RunBenchLoopUntil([this] { return wxWindow::FindFocus() == edit; }, 2s);
    }

    // The agent empties the field (the type-ahead forgets the last text) and the list.
    void Clear()
    {
        edit->SetValue(wxString());
        dropDown->ShowRows({});
    }

    // One keystroke: the field's text changes, its timer action runs, the drop-down fills.
    bool Keystroke(std::size_t number)
    {
        edit->SetValue(kNeedles[number % std::size(kNeedles)]);
        typeAhead->OnTimer(kHotelNameTimer);
        return RunBenchLoopUntil([this] { return dropDown->IsShown() && dropDown->List().HasRows(); });
    }

    std::string Url()
    {
        std::lock_guard lock(urlMutex);
        return url;
    }

    bool ready = false;
    std::unique_ptr<CWxMessagePump> pump;
    COfferViewApp app;
    CTestServer server;
    std::mutex urlMutex;
    std::string url;
    SSearchBarState state;
    std::unique_ptr<CTypeAhead> typeAhead;
    CMessageTarget bar{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_TIMER && typeAhead)
            typeAhead->OnTimer(wParam);
        if (message == UM_CHILDNOTIFY && typeAhead)
            return typeAhead->OnChildNotify(wParam, lParam);
        return 0;
    }};
    wxFrame* frame = nullptr;
    wxTextCtrl* edit = nullptr;
    CDreamReader* dropDown = nullptr;
};

SNameSearchSetup& Setup()
{
    static SNameSearchSetup setup;
    return setup;
}

double g_bareMilliseconds = 0;

std::string Narrow(const CString& ascii)
{
    std::string text;
    for (const wchar_t c : ascii.Std())
        text += static_cast<char>(c);
    return text;
}

void BM_BareNameSearchGet(benchmark::State& state)
{
    SNameSearchSetup& setup = Setup();
    if (!setup.ready) {
        state.SkipWithError("no display, no keyboard focus (xdotool) or no answer");
        return;
    }
    const std::string url = setup.Url();
    const double milliseconds = vel::bench::RunBareGets(state, url, Narrow(GetBuiltInAuthorizationHeader()));
    if (state.iterations() > 0) {
        g_bareMilliseconds = milliseconds;
        state.counters["ms_per_key"] = g_bareMilliseconds;
    }
}
BENCHMARK(BM_BareNameSearchGet)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_KeystrokeToDropDown(benchmark::State& state)
{
    SNameSearchSetup& setup = Setup();
    if (!setup.ready) {
        state.SkipWithError("no display, no keyboard focus (xdotool) or no answer");
        return;
    }
    std::size_t number = 1;
    std::chrono::duration<double, std::milli> spent{0};
    for (auto _ : state) {
        setup.Clear();
        const auto start = std::chrono::steady_clock::now();
        if (!setup.Keystroke(number++)) {
            state.SkipWithError("the drop-down was not filled");
            break;
        }
        const std::chrono::duration<double, std::milli> keystroke = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(keystroke.count() / 1000.0);
        spent += keystroke;
    }
    if (state.iterations() == 0)
        return;
    const double milliseconds = spent.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_key"] = milliseconds;
    if (g_bareMilliseconds > 0)
        state.counters["x_bare"] = milliseconds / g_bareMilliseconds;
}
// Manual time: the emptying between keystrokes is not the agent's wait.
BENCHMARK(BM_KeystrokeToDropDown)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
