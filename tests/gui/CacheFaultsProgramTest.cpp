// velmain on a full disk and in a data folder it may not write: the caches fail file after file
// at the login, the searches and the close, and the agent sees one message for it, in their
// language, while the program goes on.
//
// The program is velmain's own wx application run in a child mode of this test program, so that
// every file write of the process can be made to fail as a full disk or a read-only folder makes
// it fail (CAtomicFile's fault hook; a small file system would need the rights to mount one). The
// child reports each message box that opens (its GTK dialog's text) on stdout; the agent's side
// is xdotool against velmora-testserver, as in the other program tests.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the screen at the interesting moments.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "application/ui/VelmainApp.h"
#include "common/AppStrings.h"
#include "common/AtomicFile.h"
#include "platform/Profile.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/ShippedStrings.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

// Last: its X11 macros (None, Status, Bool) would change the headers above.
#include <gdk/gdkx.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;

namespace {

constexpr const char* kBoxLine = "box: ";
constexpr const char* kGoneLine = "gone: ";
// The file whose appearance makes the child ask its main window to close, as a close box does.
constexpr const char* kCloseRequestFile = "close-request";

// One line for a line-based pipe.
std::string OneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// Prints each message dialog the first time it is seen on screen, with its X window, and each
// that is gone again, so that the parent answers the box on top.
void ReportMessageBoxes(std::map<GtkWidget*, unsigned long>& seen)
{
    std::map<GtkWidget*, unsigned long> open;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* widget = static_cast<GtkWidget*>(item->data);
        if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_mapped(widget))
            continue;
        if (const auto known = seen.find(widget); known != seen.end()) {
            open.insert(*known);
            continue;
        }
        const unsigned long id = GDK_WINDOW_XID(gtk_widget_get_window(widget));
        open.emplace(widget, id);
        gchar* text = nullptr;
        gchar* secondary = nullptr;
        g_object_get(G_OBJECT(widget), "text", &text, "secondary-text", &secondary, nullptr);
        std::printf("%s%lu %s %s\n", kBoxLine, id, OneLine(text != nullptr ? text : "").c_str(),
            OneLine(secondary != nullptr ? secondary : "").c_str());
        g_free(text);
        g_free(secondary);
    }
    g_list_free(windows);
    for (const auto& [widget, id] : seen) {
        if (!open.contains(widget))
            std::printf("%s%lu\n", kGoneLine, id);
    }
    std::fflush(stdout);
    seen = std::move(open);
}

// Arguments: the system error every write of a cache file fails with, the call it fails at
// ("open" or "write"), and the folder of the close request. Runs velmain to its end.
VEL_TEST_CHILD_MODE(VelmainWithFailingWrites)
{
    const int errorNumber = std::stoi(arguments.at(0));
    const CAtomicFile::Call failing =
        arguments.at(1) == "open" ? CAtomicFile::Call::OpenPart : CAtomicFile::Call::WritePart;
    const fs::path closeRequest = fs::path(arguments.at(2)) / kCloseRequestFile;
    CAtomicFile::SetProcessFaultHook(
        [=](const fs::path&, CAtomicFile::Call call) { return call == failing ? errorNumber : 0; });
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");

    static char name[] = "velmain";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new CVelmainApp());
    if (!wxEntryStart(argc, argv))
        return 2;
    int code = 3;
    {
        // Modal boxes run loops of their own; the timer fires in them too.
        std::map<GtkWidget*, unsigned long> seen;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ReportMessageBoxes(seen);
            std::error_code ignored;
            if (fs::remove(closeRequest, ignored) && wxTheApp->GetTopWindow() != nullptr)
                gtk_window_close(GTK_WINDOW(wxTheApp->GetTopWindow()->GetHandle()));
        });
        watch.Start(50);
        if (wxTheApp->CallOnInit()) {
            code = wxTheApp->OnRun();
            wxTheApp->OnExit();
        }
    }
    wxEntryCleanup();
    return code;
}

// The window's place and size and its main sash, so that the grids' rows lie where the steps
// click whatever the screen.
constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kMainSash = 640;
constexpr std::pair<int, int> kRegionsRefresh{582, 253 + vel::test::kDemoBarTagLine};
constexpr std::pair<int, int> kFirstRegion{60, 293 + vel::test::kDemoBarTagLine};
constexpr std::pair<int, int> kFirstHotel{731, 293 + vel::test::kDemoBarTagLine};

struct SFailingDisk
{
    const char* what;
    int errorNumber;
    const char* call;
    UINT noticeId;
};

class CacheFaultsProgram : public ::testing::TestWithParam<SFailingDisk>
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = ServerLogPath().string()});
        m_server->Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
        fs::create_directories(vel::test::ProfileFolder(m_home));
        CProfile profile(vel::test::ProfileFile(m_home));
        profile.WriteString(L"DESIGN", L"WINDOWPOS",
            CString(L"0 0 " + std::to_wstring(kWidth) + L" " + std::to_wstring(kHeight) + L" 1"));
        profile.WriteInt(L"DESIGN", L"MAINSPLITTER", kMainSash);
    }

    void TearDown() override
    {
        if (m_velmain)
            m_velmain->Stop();
    }

    fs::path ServerLogPath() const { return m_home.Root() / "server.log"; }
    std::string ServerLog() const { return vel::test::ReadWholeFile(ServerLogPath()); }
    std::string Log() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }

    // Reads the child's reports for `patience`, or until `done` holds; keeps each box's text and
    // answers the open box on top with Enter, as the agent would.
    template <class Done> bool Watch(Done done, std::chrono::milliseconds patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(patience);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (const auto line = m_velmain->ReadStdoutLine(50ms))
                Note(*line);
            else if (!m_open.empty())
                AnswerTopBox();
        }
        return true;
    }

    void Note(const std::string& line)
    {
        if (line.starts_with(kBoxLine)) {
            const std::string rest = line.substr(std::string(kBoxLine).size());
            const std::size_t space = rest.find(' ');
            m_open.push_back(rest.substr(0, space));
            m_boxes.push_back(space == std::string::npos ? std::string() : rest.substr(space + 1));
            if (m_boxes.size() == 1)
                vel::test::Screenshot("cache-faults-first-box");
        } else if (line.starts_with(kGoneLine)) {
            std::erase(m_open, line.substr(std::string(kGoneLine).size()));
        }
    }

    // Once in a while only: the box needs a moment to take the key and go.
    void AnswerTopBox()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastAnswer < vel::test::Patience(500ms))
            return;
        m_lastAnswer = now;
        vel::test::Focus(vel::test::SWindow{.id = m_open.back()});
        vel::test::PressKey("Return");
    }

    // Clicks `point` of the main window when no box stands in front of it, again after a while
    // when a box came between, until `done`.
    template <class Done> bool ClickUntil(std::pair<int, int> point, Done done)
    {
        auto clicked = std::chrono::steady_clock::time_point{};
        return Watch(
            [&] {
                if (done())
                    return true;
                const auto now = std::chrono::steady_clock::now();
                if (m_open.empty() && now - clicked > vel::test::Patience(3s)) {
                    clicked = now;
                    ClickAt(point.first, point.second);
                }
                return false;
            },
            30s);
    }

    void ClickAt(int x, int y) const
    {
        vel::test::RunTool("xdotool",
            {"mousemove", "--sync", std::to_string(m_frame.x + x), std::to_string(m_frame.y + y), "click", "1"});
    }

    bool ServerLogHasAfter(const std::string& text, std::size_t mark) const
    {
        return ServerLog().find(text, mark) != std::string::npos;
    }

    std::string Boxes() const
    {
        std::string all;
        for (const std::string& box : m_boxes)
            all += "[" + box + "] ";
        return all;
    }

    // The boxes whose text is `text`.
    std::size_t BoxesWith(const std::string& text) const
    {
        std::size_t count = 0;
        for (const std::string& box : m_boxes)
            count += box.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    vel::test::TempHome m_home;
    std::optional<vel::test::TestServerProcess> m_server;
    std::optional<ChildProcess> m_velmain;
    vel::test::SWindow m_frame;
    std::vector<std::string> m_boxes;
    // The X windows of the boxes on screen, the latest last.
    std::vector<std::string> m_open;
    std::chrono::steady_clock::time_point m_lastAnswer{};
};

}  // namespace

TEST_P(CacheFaultsProgram, TheAgentIsToldOnceInTheirLanguageAndTheProgramGoesOn)
{
    const SFailingDisk& disk = GetParam();
    std::string notice;
    std::string quitQuestion;
    {
        const vel::test::ShippedStrings german;
        notice = WideToUtf8(LoadAppText(disk.noticeId).Std());
        quitQuestion = WideToUtf8(LoadAppText(4462).Std());
    }
    // The box shows the first paragraph as its text.
    notice = OneLine(notice.substr(0, notice.find('\n')));
    ASSERT_FALSE(notice.empty());

    m_velmain.emplace(vel::test::StartChildMode("VelmainWithFailingWrites",
        {std::to_string(disk.errorNumber), disk.call, m_home.Root().string()},
        {.environment = vel::test::QuietDesktop(m_home), .captureStdout = true}));
    std::optional<vel::test::SWindow> dialog;
    ASSERT_TRUE(Watch([&] { return (dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle, 100ms)); }, 30s))
        << "no login dialog\n"
        << Log();
    vel::test::TypeLogin(
        *dialog, vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency, "cache-faults-login");

    // The main window comes while the caches fail; the notice may stand in front of it.
    std::optional<vel::test::SWindow> frame;
    ASSERT_TRUE(Watch([&] { return (frame = vel::test::WaitForWindow(vel::test::kDemoAgentTitle, 100ms)); }, 40s))
        << "the main window did not come after the login; boxes: " << Boxes() << "\n"
        << Log();
    m_frame = *frame;
    ASSERT_TRUE(Watch([&] { return BoxesWith(notice) > 0; }, 20s)) << "the agent was not told\n" << Log();

    // A search to the hotels, whose answers fill more caches.
    std::size_t mark = ServerLog().size();
    ASSERT_TRUE(ClickUntil(kRegionsRefresh, [&] { return ServerLogHasAfter("gebietsanzahl=", mark); }))
        << "no regions search";
    ASSERT_TRUE(Watch([&] { return Log().find("GW1 - SetData - FILL GRID") != std::string::npos; }, 20s))
        << "the regions never reached the grid";
    mark = ServerLog().size();
    ASSERT_TRUE(ClickUntil(kFirstRegion, [&] { return ServerLogHasAfter("hotelanzahl=", mark); }))
        << "no hotels search";
    Watch([] { return false; }, 2s);  // later boxes would come in this time
    vel::test::Screenshot("cache-faults-hotels");

    // The close: the quit question, answered with Enter as every box, and the program ends.
    vel::test::WriteFileBytes(m_home.Root() / kCloseRequestFile, "");
    ASSERT_TRUE(Watch(
        [&] {
            if (m_open.empty()) {
                if (const auto question = vel::test::WaitForWindow("^Velmora$", vel::test::IsMessageBox, 100ms)) {
                    vel::test::Focus(*question);
                    vel::test::PressKey("Return");
                }
            }
            return m_velmain->HasEnded();
        },
        30s))
        << "velmain did not end; boxes: " << Boxes();

    const std::string log = Log();
    EXPECT_EQ(BoxesWith(notice), 1u) << log;
    // Besides: the quit question, and the ServiceCenter backup's own "Fehler" for the offers it
    // could not keep (not a cache: each of its writes is the agent's work).
    for (const std::string& box : m_boxes) {
        EXPECT_TRUE(box.find(notice) != std::string::npos || box.find(quitQuestion) != std::string::npos ||
            box.starts_with("Fehler"))
            << "a box besides the notice: " << box;
        EXPECT_EQ(box.find('/'), std::string::npos) << "a box names a path: " << box;
    }
    // Each file that could not be written is in the log, with its path.
    EXPECT_NE(log.find("Tag-Cache kann nicht geschrieben werden: " + vel::test::VelmoraDataFolder(m_home).string()),
        std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(FailingDisks, CacheFaultsProgram,
    ::testing::Values(SFailingDisk{"DiskFull", ENOSPC, "write", 60221}, SFailingDisk{"ReadOnly", EROFS, "open", 60222}),
    [](const ::testing::TestParamInfo<SFailingDisk>& info) { return std::string(info.param.what); });
