// The ini debug dialog, the bold-font helper, and the SEARCHENGINE warning of a start whose
// vr.ini switches on local booking and search with test booking together.
#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "application/ui/IniDebug.h"
#include "net/ui/WindowFontWeight.h"
#include "platform/CodePage.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;
using vel::test::Screenshot;

namespace {

// The tests write ini files below a temporary home and check what becomes of them, once in process
// through the dialog's report text and once against a started velmain. Windows are operated from
// outside with xdotool, which finds them by title; where it is missing, those checks are skipped.
// The font test stands apart and needs only plain wx windows. WriteFile creates missing folders
// first and writes in binary mode, so line ends reach the file as given.
void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class IniDebugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }

    // Takes the folder from the path the program itself uses for vr.ini, so the files land where
    // the dialog looks for them.
    static fs::path DataFolder() { return fs::path(WideToUtf8(CAppPaths::GetInstance().GetVRIniPath())).parent_path(); }

    vel::test::TempHome m_home;
};

TEST_F(IniDebugTest, ListsTheActiveFilesWithoutCommentsOrTheProxyPassword)
{
    // Holds a comment, an empty line and an indented line with trailing blanks. The last must come
    // out trimmed, as two tabs and versionnumber=5.6.0.2000.
    WriteFile(DataFolder() / "vr.ini", "SetDebug=1\n# Kommentar\n\n  versionnumber=5.6.0.2000  \n");
    WriteFile(DataFolder() / "proxy.ini", "proxy_user:ops\nproxy_pw:geheim\n");
    ASSERT_TRUE(CIniDebug::HasActiveIni());

    CIniDebug dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle().ToStdWstring(), LoadAppText(IDS_INI_DEBUG_TITLE).Std());
    const std::wstring report = dialog.ReportText().Std();
    EXPECT_TRUE(report.starts_with(LoadAppText(IDS_INI_DEBUG_HEADING).Std() + L"\n")) << WideToUtf8(report);
    EXPECT_NE(report.find(Utf8ToWide((DataFolder() / "vr.ini").string())), std::wstring::npos);
    EXPECT_NE(report.find(L"\t\tSetDebug=1\n"), std::wstring::npos);
    EXPECT_NE(report.find(L"\t\tversionnumber=5.6.0.2000\n"), std::wstring::npos);
    EXPECT_EQ(report.find(L"Kommentar"), std::wstring::npos);
    EXPECT_NE(report.find(L"proxy_user:ops"), std::wstring::npos);
    EXPECT_EQ(report.find(L"geheim"), std::wstring::npos) << "the proxy password is never shown";
    EXPECT_EQ(report.find(Utf8ToWide((DataFolder() / "klurls.ini").string())), std::wstring::npos)
        << "a missing file is not listed";

    // Escape closes it like OK.
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    int result = -1;
    // ShowModal blocks until the dialog closes, so it is only queued here and starts when
    // RunLoopUntil runs the loop. Called directly, it would keep the key thread below from being
    // started.
    wxTheApp->CallAfter([&] { result = dialog.ShowModal(); });
    // Written by the key thread and read by the loop's condition on the main thread, hence atomic;
    // result is touched on the main thread only.
    std::atomic<bool> keysDone{false};
    std::thread keys([&] {
        const std::string title = "^" + WideToUtf8(LoadAppText(IDS_INI_DEBUG_TITLE).Std()) + "$";
        const auto found = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", title});
        if (found && !found->empty()) {
            // xdotool prints one window id per line and the first is used. Without a newline, find
            // gives npos and substr keeps the whole text.
            RunTool("xdotool", {"windowfocus", "--sync", found->substr(0, found->find('\n'))});
            Screenshot("ini-debug");
            RunTool("xdotool", {"key", "Escape"});
        }
        // Set even if no window was found, as the thread's last step, so the join after the loop
        // has nothing left to wait for.
        keysDone = true;
    });
    EXPECT_TRUE(RunLoopUntil([&] { return result != -1 && keysDone; }));
    keys.join();
    EXPECT_EQ(result, wxID_OK);
}

TEST(WindowFontWeightTest, GivesTheWindowItsOwnFontWithTheNewWeight)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "font");
    auto* label = new wxStaticText(frame, wxID_ANY, "Reiseseite erstellen");
    const wxFont before = label->GetFont();
    ASSERT_TRUE(SetWindowFontWeight(label, 700));
    EXPECT_EQ(label->GetFont().GetNumericWeight(), 700);
    EXPECT_EQ(label->GetFont().GetPointSize(), before.GetPointSize());
    EXPECT_EQ(label->GetFont().GetFaceName(), before.GetFaceName());
    EXPECT_EQ(frame->GetFont().GetNumericWeight(), before.GetNumericWeight()) << "only the window itself";
    // A null window is answered with false.
    EXPECT_FALSE(SetWindowFontWeight(nullptr, 700));
    frame->Destroy();
}

// velmain itself, under a fresh home whose vr.ini holds both switches.
TEST(SearchEngineConflictAtStart, TheAgentIsToldOnceBeforeTheLogin)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    vel::test::TempHome home;
    // The second key has blanks around its equals sign; the test requires that it counts as
    // switched on all the same.
    WriteFile(home.DataHome() / "Korvell" / "Velmora" / "vr.ini", "localbooking=1\nSearchTestBooking = 1\n");
    ChildProcess velmain(fs::path(VEL_BIN_DIR) / "velmain", {.environment = vel::test::QuietDesktop(home)});

    const auto message = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Velmora$"}, 30s);
    ASSERT_TRUE(message && !message->empty()) << "no message box";
    // Searched without --sync, which would wait for a window that must not exist yet. No answer
    // and an empty answer both mean that there is no login.
    const auto logins = RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Anmeldung"}, 2s);
    EXPECT_TRUE(!logins || logins->empty()) << "the message comes before the login";
    Screenshot("searchengine-conflict");
    RunTool("xdotool", {"windowfocus", "--sync", message->substr(0, message->find('\n'))});
    RunTool("xdotool", {"key", "Return"});
    const auto login = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Anmeldung"}, 30s);
    EXPECT_TRUE(login && !login->empty()) << "the start went on to the login";
}

}  // namespace
