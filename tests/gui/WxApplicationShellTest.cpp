// Opening a page in the browser: xdg-open gets the URL as one argument, the UI thread never
// waits for it, and a launch that fails, at once or when xdg-open ends with an error, reaches
// the application log and the agent.
#include "application/ui/WxApplicationShell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "platform/CodePage.h"
#include "platform/wx/WxMessagePump.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/gui/LaunchWaits.h"
#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ReadFileBytes;
using vel::test::RunLoopUntil;
using vel::test::WriteFileBytes;

namespace {

// Query values stay out of the log and the message; the rest tests the argument vector.
const CString kUrl = L"https://status.example/Köln seite;$(id)'\"?agent=SONNE&SID=geheim";
const char* const kUrlWithoutQuery = "https://status.example/Köln seite;$(id)'\"";

// One home for the whole program: the application log keeps the folder it first wrote to.
vel::test::TempHome& ProcessHome()
{
    static vel::test::TempHome home;
    return home;
}

// Shows no modal box, which no one would close, and keeps what it was asked to show.
class CRecordingShell : public CWxApplicationShell
{
public:
    void ShowMessage(const CString& text, UINT type) override { messages.emplace_back(text, type); }

    std::vector<std::pair<CString, UINT>> messages;
};

class WxApplicationShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessHome();
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::English);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_bin = ProcessHome().Root() / (std::string("bin-") + test->name());
        fs::create_directories(m_bin);
        // Only this folder: xdg-open is the stand-in, or missing.
        m_environment.Set("PATH", m_bin.string());
    }

    // A stand-in xdg-open that writes its arguments one a line, waits for the test's go-ahead
    // (a file "go"), marks its end and ends with `exitCode`.
    void InstallXdgOpen(int exitCode) const
    {
        const fs::path script = m_bin / "xdg-open";
        WriteFileBytes(script,
            "#!/bin/sh\n"
            "here=${0%/*}\n"
            "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done >\"$here/arguments\"\n"
            "i=0\n"
            "while [ ! -e \"$here/go\" ] && [ $i -lt 400 ]; do /bin/sleep 0.05; i=$((i+1)); done\n"
            ": >\"$here/ended\"\n"
            "exit " +
                std::to_string(exitCode) + "\n");
        fs::permissions(script, fs::perms::owner_all);
    }

    void LetXdgOpenEnd() const { WriteFileBytes(m_bin / "go", ""); }
    bool XdgOpenEnded() const { return fs::exists(m_bin / "ended"); }
    std::string Arguments() const { return ReadFileBytes(m_bin / "arguments"); }
    static std::string Log() { return ReadFileBytes(WideToUtf8(CAppPaths::GetInstance().GetLogPath())); }

    vel::test::ScopedEnvironment m_environment;
    CWxMessagePump m_pump;
    fs::path m_bin;
};

std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

const std::string kMessage = std::string("The page could not be opened in the web browser:\n") + kUrlWithoutQuery +
    "\n\nPlease check that a default web browser is set up.";

}  // namespace

TEST_F(WxApplicationShellTest, HandsTheUrlOverAsOneArgumentWithoutWaitingForTheBrowser)
{
    InstallXdgOpen(0);
    CRecordingShell shell;
    const std::string logBefore = Log();

    ASSERT_TRUE(shell.OpenUrl(kUrl));
    EXPECT_FALSE(XdgOpenEnded()) << "OpenUrl waited for xdg-open";

    LetXdgOpenEnd();
    ASSERT_TRUE(RunLoopUntil([&] { return XdgOpenEnded(); }));
    ASSERT_TRUE(vel::test::RunLoopUntilChildrenReaped()) << "the shell did not wait for xdg-open";
    EXPECT_EQ(Arguments(), Narrow(kUrl) + "\n");
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(Log(), logBefore);
}

TEST_F(WxApplicationShellTest, ReportsAnXdgOpenThatEndsWithAnError)
{
    InstallXdgOpen(4);
    CRecordingShell shell;

    ASSERT_TRUE(shell.OpenUrl(kUrl));
    EXPECT_TRUE(shell.messages.empty());
    LetXdgOpenEnd();

    ASSERT_TRUE(RunLoopUntil([&] { return !shell.messages.empty(); }));
    EXPECT_EQ(Narrow(shell.messages[0].first), kMessage);
    EXPECT_EQ(shell.messages[0].second, CWxApplicationShell::IconError);
    const std::string log = Log();
    EXPECT_NE(
        log.find(std::string(
                     "Browser launch failed: xdg-open ended with code 4 (the desktop has no program that opens it): ") +
            kUrlWithoutQuery + "\n"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("geheim"), std::string::npos) << log;
}

TEST_F(WxApplicationShellTest, ReportsAnXdgOpenThatCannotStart)
{
    CRecordingShell shell;  // PATH holds no xdg-open

    EXPECT_FALSE(shell.OpenUrl(kUrl));

    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(Narrow(shell.messages[0].first), kMessage);
    const std::string log = Log();
    EXPECT_NE(log.find(std::string("Browser launch failed: xdg-open could not be started: ") + kUrlWithoutQuery),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("No such file or directory"), std::string::npos) << log;
}

TEST_F(WxApplicationShellTest, GoesAwayAtOnceWhileXdgOpenStillRuns)
{
    InstallXdgOpen(4);
    auto shell = std::make_unique<CRecordingShell>();
    ASSERT_TRUE(shell->OpenUrl(kUrl));

    shell.reset();
    EXPECT_FALSE(XdgOpenEnded()) << "the shell waited for xdg-open";

    // The failure found after the shell went away is dropped, not delivered to freed memory.
    LetXdgOpenEnd();
    ASSERT_TRUE(RunLoopUntil([&] { return XdgOpenEnded(); }));
    ASSERT_TRUE(vel::test::RunLoopUntilChildrenEnded()) << "xdg-open did not end";
}
