// What the browser views cost the machine: the real velmain against velmora-testserver, started
// under a fresh private home and driven with xdotool, its whole process tree (velmain, the
// WebKit web and network processes, anything they start) counted at three moments, against the
// barest wx program with one browser view (bench_one_view_frame, the baseline) measured the same
// way in the same run. Under a display: xvfb-run -a -s "-screen 0 1280x1024x24"
// build/bin/bench_WebProcessTreeBench.
//
//   BM_OneViewFrame       the baseline: start to its frame on screen, and its tree once the
//                         vacancy page velmain shows has loaded in it
//   BM_VelmainLoginDialog start to the login dialog on screen, and the tree while it waits for
//                         the agent
//   BM_StartInterleaved   start to the login dialog against start to the baseline's frame,
//                         alternately in every round, as medians (the start's figure to quote)
//   BM_VelmainAfterLogin  the tree once the fixture agent is logged in and the main window has
//                         settled
//   BM_VelmainVacancyPage the tree with an offer's vacancy page open besides (a package search
//                         from the keyboard, the first region, hotel and offer, Enter on it)
//
// Counters (averages of the runs):
//   start_s          seconds from the start to the window on screen
//   x_frame_start    that over the baseline's (goal for the login dialog: <= 1.0)
//   web_processes    WebKit web processes in the tree (goal: <= 2)
//   tree_pss_mb      proportional set size of the whole tree, so shared pages count once
//   x_frame_pss      that over the baseline's (goals: after login <= 1.5, vacancy page <= 1.2)
//   tree_anon_pss_mb, x_frame_anon_pss
//                    the tree's anonymous pages alone, and that over the baseline's: a file
//                    page's share falls with every other process on the machine that maps the
//                    same library (other WebKit and GTK programs), so on a shared machine the
//                    file part of two trees counted minutes apart moves with what else runs
//   root_pss_mb, web_pss_mb, network_pss_mb, other_pss_mb
//                    that of the root process (velmain or the frame), of the web processes, of
//                    the network process and of the rest
//   root_anon_pss_mb, root_file_pss_mb
//                    the root's share in anonymous pages (heaps) and in file pages (the mapped
//                    program and libraries; velmain's own executable alone is several MB)
//   tree_rss_mb      resident set size of the whole tree (shared pages counted per process)
//   processes        processes in the tree
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Median.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace {

using vel::bench::Median;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vel::test::ChildProcess;

// How long a tree is left alone before it is counted: WebKit starts and ends helper processes
// for a while after a page has loaded.
constexpr auto kSettleTime = 4s;
const std::string kFrameTitle = "^one-view-frame";
const std::string kFrameLoadedTitle = "^one-view-frame loaded$";
const std::string kVacancyPageTitle = "^Buchungsanfrage";
// The vacancy page of the fixture's first package offer as velmain asks for it once the agent has
// opened that offer (the same query; the server does not check the session id), so that the
// baseline shows the page the program shows.
const std::string kVacancyPagePath =
    "/vr-scripts/vakanzweiche_5.2.0.php?XMLModus=ALT_FLIGHT&port=654&KID=556677&country=DE&IFF=1001001"
    "&personen=25;25;&velmora=1&agent=SONNE|Filiale%20K%C3%B6ln&benutzer=jan.meier&Buchungs_ID=40100101"
    "&veranstalter=ITQR4&OfferDestination=BCN&termin=1815512400&ruecktermin=1815598800&velmora=1&nichtbuchen=1"
    "&VERSION=5.5.9.1937&subagent=12&CurrencyFaktor=1.000000&SID=bench-session&strTerminalIBE=TERM01&WKurz=EUR";

struct STreeSample
{
    int processes = 0;
    int webProcesses = 0;
    double rssMb = 0;
    double pssMb = 0;
    double anonPssMb = 0;
    // The share of each kind of process: the root (the program or the frame), the WebKit web
    // processes, the network process, anything else.
    double rootPssMb = 0;
    double webPssMb = 0;
    double networkPssMb = 0;
    double otherPssMb = 0;
    // The root's share split into its anonymous pages (heaps, the toolkit's and WebKit's own
    // memory) and its file pages (the program's and the libraries' mapped code and data).
    double rootAnonPssMb = 0;
    double rootFilePssMb = 0;
};

std::string ReadFirstLine(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The parent of every process, from /proc/<pid>/stat (the name in parentheses may hold spaces).
std::map<pid_t, pid_t> ParentsOfAll()
{
    std::map<pid_t, pid_t> parents;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return parents;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        const std::string stat = ReadFirstLine(std::filesystem::path("/proc") / entry->d_name / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent)
            parents[pid] = parent;
    }
    closedir(proc);
    return parents;
}

std::vector<pid_t> TreeOf(pid_t root)
{
    const std::map<pid_t, pid_t> parents = ParentsOfAll();
    std::vector<pid_t> tree{root};
    for (std::size_t next = 0; next < tree.size(); ++next) {
        for (const auto& [pid, parent] : parents) {
            if (parent == tree[next])
                tree.push_back(pid);
        }
    }
    return tree;
}

struct SProcessMemory
{
    double rss = 0;
    double pss = 0;
    double anonPss = 0;
    double filePss = 0;
};

// Rss, Pss and the anonymous and file parts of the Pss of one process in MB, from smaps_rollup.
SProcessMemory MemoryOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    SProcessMemory memory;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        double kilobytes = 0;
        fields >> name >> kilobytes;
        if (name == "Rss:")
            memory.rss = kilobytes / 1024;
        else if (name == "Pss:")
            memory.pss = kilobytes / 1024;
        else if (name == "Pss_Anon:")
            memory.anonPss = kilobytes / 1024;
        else if (name == "Pss_File:")
            memory.filePss = kilobytes / 1024;
    }
    return memory;
}

STreeSample SampleTree(pid_t root)
{
    STreeSample sample;
    for (const pid_t pid : TreeOf(root)) {
        const std::string name = ReadFirstLine("/proc/" + std::to_string(pid) + "/comm");
        if (name.empty())
            continue;  // ended meanwhile
        ++sample.processes;
        const SProcessMemory memory = MemoryOf(pid);
        const double pss = memory.pss;
        sample.rssMb += memory.rss;
        sample.pssMb += pss;
        sample.anonPssMb += memory.anonPss;
        if (pid == root) {
            sample.rootPssMb += pss;
            sample.rootAnonPssMb += memory.anonPss;
            sample.rootFilePssMb += memory.filePss;
        } else if (name.rfind("WebKitWebProces", 0) == 0) {
            ++sample.webProcesses;
            sample.webPssMb += pss;
        } else if (name.rfind("WebKitNetworkPr", 0) == 0) {
            sample.networkPssMb += pss;
        } else {
            sample.otherPssMb += pss;
        }
    }
    return sample;
}

// The seconds from `started` to a visible window whose title matches `pattern`, looked for
// every few milliseconds; nullopt when none came within `patience`.
std::optional<double> SecondsToWindow(
    const std::string& pattern, Clock::time_point started, std::chrono::seconds patience = 30s)
{
    while (Clock::now() - started < patience) {
        if (vel::test::RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern}, 5s).value_or("") != "")
            return std::chrono::duration<double>(Clock::now() - started).count();
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

// Averages of the runs of one case, kept for the ratios of the later cases.
struct SCaseFigures
{
    double startSeconds = 0;
    double pssMb = 0;
    double anonPssMb = 0;
};

std::map<std::string, SCaseFigures>& Measured()
{
    static std::map<std::string, SCaseFigures> measured;
    return measured;
}

class CTreeMeter
{
public:
    CTreeMeter(benchmark::State& state, std::string name)
        : m_state(state)
        , m_name(std::move(name))
    { }

    void AddStart(double seconds)
    {
        m_startSeconds += seconds;
        ++m_starts;
    }
    void AddSample(const STreeSample& sample)
    {
        m_sum.processes += sample.processes;
        m_sum.webProcesses += sample.webProcesses;
        m_sum.rssMb += sample.rssMb;
        m_sum.pssMb += sample.pssMb;
        m_sum.anonPssMb += sample.anonPssMb;
        m_sum.rootPssMb += sample.rootPssMb;
        m_sum.webPssMb += sample.webPssMb;
        m_sum.networkPssMb += sample.networkPssMb;
        m_sum.otherPssMb += sample.otherPssMb;
        m_sum.rootAnonPssMb += sample.rootAnonPssMb;
        m_sum.rootFilePssMb += sample.rootFilePssMb;
        ++m_samples;
    }

    void Report()
    {
        const SCaseFigures frame = Measured()["frame"];
        SCaseFigures figures;
        if (m_starts > 0) {
            figures.startSeconds = m_startSeconds / m_starts;
            m_state.counters["start_s"] = figures.startSeconds;
            if (frame.startSeconds > 0 && m_name != "frame")
                m_state.counters["x_frame_start"] = figures.startSeconds / frame.startSeconds;
        }
        if (m_samples > 0) {
            figures.pssMb = m_sum.pssMb / m_samples;
            m_state.counters["tree_pss_mb"] = figures.pssMb;
            figures.anonPssMb = m_sum.anonPssMb / m_samples;
            m_state.counters["tree_anon_pss_mb"] = figures.anonPssMb;
            m_state.counters["tree_rss_mb"] = m_sum.rssMb / m_samples;
            m_state.counters["root_pss_mb"] = m_sum.rootPssMb / m_samples;
            m_state.counters["root_anon_pss_mb"] = m_sum.rootAnonPssMb / m_samples;
            m_state.counters["root_file_pss_mb"] = m_sum.rootFilePssMb / m_samples;
            m_state.counters["web_pss_mb"] = m_sum.webPssMb / m_samples;
            m_state.counters["network_pss_mb"] = m_sum.networkPssMb / m_samples;
            m_state.counters["other_pss_mb"] = m_sum.otherPssMb / m_samples;
            m_state.counters["web_processes"] = static_cast<double>(m_sum.webProcesses) / m_samples;
            m_state.counters["processes"] = static_cast<double>(m_sum.processes) / m_samples;
            if (frame.pssMb > 0 && m_name != "frame")
                m_state.counters["x_frame_pss"] = figures.pssMb / frame.pssMb;
            if (frame.anonPssMb > 0 && m_name != "frame")
                m_state.counters["x_frame_anon_pss"] = figures.anonPssMb / frame.anonPssMb;
        }
        Measured()[m_name] = figures;
    }

private:
    benchmark::State& m_state;
    std::string m_name;
    double m_startSeconds = 0;
    int m_starts = 0;
    STreeSample m_sum;
    int m_samples = 0;
};

bool HaveTools()
{
    return ChildProcess::FindInPath("xdotool").has_value() && std::getenv("DISPLAY") != nullptr;
}

// Google Benchmark (1.7) ends the whole program in its statistics when one repetition of a case
// stops early with an error and another does not (their iteration counts differ), before the
// error is printed. So a start or a step that fails is tried once more before the case errs
// (the desktop drops a key or a window now and then), and the reason goes to the error output
// at once.
constexpr int kTries = 2;

void Fail(benchmark::State& state, const char* reason)
{
    std::cerr << "WebProcessTreeBench: " << reason << std::endl;
    state.SkipWithError(reason);
}

// One run's private home with the test server and the URL directory pointing at it.
struct SRunHome
{
    SRunHome()
    {
        server.Start();
        vel::test::WriteKlurls(home.DataHome(), server.Port());
    }
    vel::test::TempHome home;
    vel::test::TestServerProcess server;
};

// One start of the baseline frame, showing the vacancy page, under `run`'s home: seconds to its frame and its tree once the
// page has loaded; nullopt when the frame or its page did not come.
std::optional<std::pair<double, STreeSample>> RunOneViewFrame(SRunHome& run)
{
    const auto started = Clock::now();
    ChildProcess frame(std::filesystem::path(VEL_BIN_DIR) / "bench_one_view_frame",
        {.arguments = {run.server.BaseUrl() + kVacancyPagePath}, .environment = vel::test::QuietDesktop(run.home)});
    const std::optional<double> seconds = SecondsToWindow(kFrameTitle, started);
    if (!seconds || !SecondsToWindow(kFrameLoadedTitle, started))
        return std::nullopt;
    std::this_thread::sleep_for(kSettleTime);
    const STreeSample sample = SampleTree(frame.Pid());
    frame.Stop(2s);
    return std::make_pair(*seconds, sample);
}

// One start of the baseline frame to its frame on screen alone (its page left to load): the
// seconds, or nullopt when no frame came.
std::optional<double> StartOneViewFrame(SRunHome& run)
{
    const auto started = Clock::now();
    ChildProcess frame(std::filesystem::path(VEL_BIN_DIR) / "bench_one_view_frame",
        {.arguments = {run.server.BaseUrl() + kVacancyPagePath}, .environment = vel::test::QuietDesktop(run.home)});
    const std::optional<double> seconds = SecondsToWindow(kFrameTitle, started);
    frame.Stop(2s);
    return seconds;
}

void BM_OneViewFrame(benchmark::State& state)
{
    if (!HaveTools()) {
        state.SkipWithError("needs a display and xdotool");
        return;
    }
    // The first start fills the home's caches (fonts, WebKit's folders): not counted.
    SRunHome run;
    if (!RunOneViewFrame(run) && !RunOneViewFrame(run)) {
        Fail(state, "the frame or its page did not come");
        return;
    }
    CTreeMeter meter(state, "frame");
    for (auto _ : state) {
        auto figures = RunOneViewFrame(run);
        for (int tried = 1; !figures && tried < kTries; ++tried)
            figures = RunOneViewFrame(run);
        if (!figures) {
            Fail(state, "the frame or its page did not come");
            return;
        }
        meter.AddStart(figures->first);
        meter.AddSample(figures->second);
    }
    meter.Report();
}

// velmain started under a home of its own: the first start, whose first-run work (the profile,
// the caches) is not counted, and the agent's login on every start.
class CVelmainRun
{
public:
    bool WarmUp()
    {
        const bool started = StartToLoginDialog() && LogIn();
        Stop();
        return started;
    }

    std::optional<double> StartToLoginDialog()
    {
        const auto started = Clock::now();
        m_velmain.emplace(vel::test::StartVelmain(m_run.home));
        return SecondsToWindow(vel::test::kLoginDialogTitle, started);
    }

    bool LogIn()
    {
        const auto dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle);
        if (!dialog)
            return false;
        vel::test::TypeLogin(*dialog, vel::test::kFixtureUser, vel::test::kFixturePassword, vel::test::kFixtureAgency);
        return vel::test::WaitForWindow(vel::test::kFixtureAgentTitle).has_value();
    }

    // From the logged-in main window to an offer's vacancy page, as the agent gets there: a
    // package search from the bar (Tab, Enter), a click on the first region, on its first hotel,
    // and a double click on the first offer. The points are those of the main window's layout at
    // its first-start size; false when no vacancy page came.
    bool OpenVacancyPage()
    {
        const auto main = vel::test::WaitForWindow(vel::test::kFixtureAgentTitle);
        if (!main)
            return false;
        vel::test::Focus(*main);
        vel::test::PressKey("Tab");
        vel::test::PressKey("Return");
        std::this_thread::sleep_for(3s);
        ClickAt(*main, 80, 300, 1);
        std::this_thread::sleep_for(3s);
        ClickAt(*main, 780, 300, 1);
        std::this_thread::sleep_for(3s);
        ClickAt(*main, 200, 603, 2);
        return vel::test::WaitForWindow(kVacancyPageTitle, 15s).has_value();
    }

    pid_t Pid() const { return m_velmain->Pid(); }

    void Stop()
    {
        if (m_velmain)
            m_velmain->Stop(3s);
        m_velmain.reset();
    }

    ~CVelmainRun() { Stop(); }

private:
    static void ClickAt(const vel::test::SWindow& window, int x, int y, int clicks)
    {
        vel::test::RunTool("xdotool",
            {"mousemove", "--window", window.id, std::to_string(x), std::to_string(y), "click", "--repeat",
                std::to_string(clicks), "--delay", "80", "1"});
    }

    SRunHome m_run;
    std::optional<ChildProcess> m_velmain;
};

void BM_VelmainLoginDialog(benchmark::State& state)
{
    if (!HaveTools()) {
        state.SkipWithError("needs a display and xdotool");
        return;
    }
    CVelmainRun run;
    if (!run.WarmUp() && !run.WarmUp()) {
        Fail(state, "the fixture agent was not logged in");
        return;
    }
    CTreeMeter meter(state, "login_dialog");
    for (auto _ : state) {
        std::optional<double> seconds = run.StartToLoginDialog();
        for (int tried = 1; !seconds && tried < kTries; ++tried) {
            run.Stop();
            seconds = run.StartToLoginDialog();
        }
        if (!seconds) {
            Fail(state, "no login dialog");
            return;
        }
        meter.AddStart(*seconds);
        std::this_thread::sleep_for(kSettleTime);
        meter.AddSample(SampleTree(run.Pid()));
        run.Stop();
    }
    meter.Report();
}

// Start to the login dialog against start to the baseline's frame, one after the other in every
// round, so that a change of the machine's load between rounds weighs on both alike; the
// counters are medians over the rounds: x_frame_start_median (of the rounds' ratios; goal <=
// 1.0), start_s (velmain's seconds), frame_start_s (the frame's). Measure it pinned to a few
// cores (taskset -c) on a display of its own.
void BM_StartInterleaved(benchmark::State& state)
{
    if (!HaveTools()) {
        state.SkipWithError("needs a display and xdotool");
        return;
    }
    SRunHome frameRun;
    CVelmainRun run;
    // The first starts fill the homes' caches (fonts, WebKit's folders, the profile): not counted.
    if (!StartOneViewFrame(frameRun) || (!run.WarmUp() && !run.WarmUp())) {
        Fail(state, "the frame or the login dialog did not come");
        return;
    }
    std::vector<double> ratios;
    std::vector<double> velmainSeconds;
    std::vector<double> frameSeconds;
    for (auto _ : state) {
        std::optional<double> frame = StartOneViewFrame(frameRun);
        for (int tried = 1; !frame && tried < kTries; ++tried)
            frame = StartOneViewFrame(frameRun);
        std::optional<double> velmain = run.StartToLoginDialog();
        for (int tried = 1; !velmain && tried < kTries; ++tried) {
            run.Stop();
            velmain = run.StartToLoginDialog();
        }
        run.Stop();
        if (!frame || !velmain) {
            Fail(state, "the frame or the login dialog did not come");
            return;
        }
        frameSeconds.push_back(*frame);
        velmainSeconds.push_back(*velmain);
        ratios.push_back(*velmain / *frame);
    }
    state.counters["x_frame_start_median"] = Median(ratios);
    state.counters["start_s"] = Median(velmainSeconds);
    state.counters["frame_start_s"] = Median(frameSeconds);
}

// The tree of a logged-in velmain once `afterLogin` (the agent's further steps) has run and the
// tree has settled, averaged over the runs as case `name`.
template <typename AfterLogin>
void MeasureLoggedInTree(benchmark::State& state, const std::string& name, AfterLogin afterLogin)
{
    if (!HaveTools()) {
        state.SkipWithError("needs a display and xdotool");
        return;
    }
    CVelmainRun run;
    if (!run.WarmUp() && !run.WarmUp()) {
        Fail(state, "the fixture agent was not logged in");
        return;
    }
    CTreeMeter meter(state, name);
    for (auto _ : state) {
        const char* failure = nullptr;
        for (int tried = 0; tried < kTries; ++tried) {
            if (tried > 0)
                run.Stop();
            failure = !run.StartToLoginDialog() || !run.LogIn() ? "the fixture agent was not logged in"
                : !afterLogin(run) ? "the agent's steps after the login did not come through"
                                   : nullptr;
            if (failure == nullptr)
                break;
        }
        if (failure != nullptr) {
            Fail(state, failure);
            return;
        }
        std::this_thread::sleep_for(kSettleTime);
        meter.AddSample(SampleTree(run.Pid()));
        run.Stop();
    }
    meter.Report();
}

void BM_VelmainAfterLogin(benchmark::State& state)
{
    MeasureLoggedInTree(state, "after_login", [](CVelmainRun&) { return true; });
}

void BM_VelmainVacancyPage(benchmark::State& state)
{
    MeasureLoggedInTree(state, "vacancy_page", [](CVelmainRun& run) { return run.OpenVacancyPage(); });
}

// Three program starts a case; one in the test run's smoke pass (VEL_BENCH_SMOKE), which only
// checks that every case still runs.
int Starts()
{
    return std::getenv("VEL_BENCH_SMOKE") != nullptr ? 1 : 3;
}

BENCHMARK(BM_OneViewFrame)->Iterations(Starts())->Unit(benchmark::kSecond);
BENCHMARK(BM_VelmainLoginDialog)->Iterations(Starts())->Unit(benchmark::kSecond);
BENCHMARK(BM_StartInterleaved)->Iterations(std::getenv("VEL_BENCH_SMOKE") != nullptr ? 1 : 9)->Unit(benchmark::kSecond);
BENCHMARK(BM_VelmainAfterLogin)->Iterations(Starts())->Unit(benchmark::kSecond);
BENCHMARK(BM_VelmainVacancyPage)->Iterations(Starts())->Unit(benchmark::kSecond);

}  // namespace
