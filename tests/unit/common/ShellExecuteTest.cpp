// Opening through the desktop: what the desktop's outcome means in the log's result codes, the
// log line with its masked secrets, and the parameter text as an argument vector.
#include "common/ShellExecute.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using EKind = SDesktopOpenFailure::EKind;

std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

// Records what it is asked to open and fails, or not, as told.
class CRecordingDesktop : public IApplicationShell
{
public:
    void ShowMessage(const CString&, UINT) override { ++messagesShown; }
    bool SetClipboardText(const CString&, HWND) override { return false; }
    bool OpenUrl(const CString&) override { return false; }
    int PrimaryScreenWidth() const override { return 1280; }
    void OpenWithDesktop(const SDesktopOpen& what, OpenFailureHandler onFailure) override
    {
        opened.push_back(what);
        if (failWith)
            onFailure(*failWith);
    }

    std::vector<SDesktopOpen> opened;
    std::optional<SDesktopOpenFailure> failWith;
    int messagesShown = 0;
};

TEST(ShellExecuteResult, TheDesktopsOutcomesMapToTheWindowsCodesAndTheirTexts)
{
    struct Case
    {
        SDesktopOpenFailure failure;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {{EKind::Exited, 2, false}, 2, "The specified file was not found."},
        {{EKind::Exited, 3, false}, 31, "There is no application associated with the given file name extension."},
        {{EKind::Exited, 4, false}, 31, "There is no application associated"},
        {{EKind::Exited, 1, false}, 27, "The file name association is incomplete or invalid."},
        {{EKind::Exited, 77, false}, 1, "Unknown."},
        {{EKind::Signalled, 9, false}, 1, "Unknown."},
        // A missing xdg-open is the desktop's failure; a missing program the caller's file.
        {{EKind::NotStarted, ENOENT, false}, 0, "The operating system is out of memory or resources."},
        {{EKind::NotStarted, ENOENT, true}, 2, "The specified file was not found."},
        {{EKind::NotStarted, ENOTDIR, true}, 3, "The specified path was not found."},
        {{EKind::NotStarted, EACCES, true}, 5, "The operating system denied access to the specified file."},
        {{EKind::NotStarted, ENOEXEC, true}, 11, "The .exe file is invalid"},
        {{EKind::NotStarted, ETXTBSY, true}, 26, "A sharing violation occurred."},
        {{EKind::NotStarted, EAGAIN, false}, 0, "The operating system is out of memory or resources."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.failure.kind) << " value " << c.failure.value
                                        << " program " << c.failure.asProgram);
        const int code = ShellExecuteResultOf(c.failure);
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(Narrow(ShellExecuteErrorText(code)).starts_with(c.text)) << Narrow(ShellExecuteErrorText(code));
    }
    EXPECT_EQ(Narrow(ShellExecuteErrorText(32)), "The specified DLL was not found.");
    EXPECT_EQ(Narrow(ShellExecuteErrorText(12)), "Unknown.");
}

TEST(ShellExecuteMasking, SecretsInUrlsAndParametersBecomeStars)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* masked;
    };
    const Case cases[] = {
        {L"https://own.example/page?agent=SONNE&SID=abc123&x=1", L"https://own.example/page?agent=SONNE&SID=***&x=1"},
        {L"https://own.example/mask?VRSID=abc#top", L"https://own.example/mask?VRSID=***#top"},
        {L"https://own.example/?PHPSESSID=zz;path=/", L"https://own.example/?PHPSESSID=***;path=/"},
        {L"https://jan:Sommer-2024@own.example/p?a=b", L"https://jan:***@own.example/p?a=b"},
        {L"velmora:tolog=amFuOlNvbW1lcg==|D", L"velmora:tolog=***|D"},
        {L"velmora:tolog=amFu%7CD", L"velmora:tolog=***%7CD"},
        {L"--user=jan --password=geheim --Passwort=x", L"--user=jan --password=*** --Passwort=***"},
        {L"https://own.example/login?pw=1&pass=2&token=3", L"https://own.example/login?pw=***&pass=***&token=***"},
        // Names that only end like a secret, and values without a name, stay.
        {L"https://own.example/?consider=1&bypass=2", L"https://own.example/?consider=1&bypass=2"},
        {L"C:\\Daten\\Angebot.pdf", L"C:\\Daten\\Angebot.pdf"},
        {L"https://user@own.example/x?SID=", L"https://user@own.example/x?SID="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(Narrow(MaskSecretsForLog(c.text)), Narrow(c.masked));
    }
}

TEST(ShellExecuteParameters, SplitLikeAWindowsCommandLine)
{
    struct Case
    {
        const wchar_t* parameters;
        std::vector<std::wstring> arguments;
    };
    const Case cases[] = {
        {L"", {}},
        {L"  -a   b ", {L"-a", L"b"}},
        {L"\"C:\\Program Files\\x.txt\" /p", {L"C:\\Program Files\\x.txt", L"/p"}},
        {L"a\\\\b \\\"q\\\" \"\"", {L"a\\\\b", L"\"q\"", L""}},
        {L"\"say \"\"hi\"\"\" $(id);rm", {L"say \"hi\"", L"$(id);rm"}},
        {L"x\\\\\"y z\"", {L"x\\y z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.parameters));
        EXPECT_EQ(SplitCommandLine(c.parameters), c.arguments);
    }
}

class ShellExecuteLog : public ::testing::Test
{
protected:
    void SetUp() override { SetShellExecuteDesktop(&m_desktop); }
    void TearDown() override { SetShellExecuteDesktop(nullptr); }

    std::string Log() const
    {
        const wchar_t* path = CAppPaths::GetInstance().GetLogPath();
        return path != nullptr ? vel::test::ReadFileBytes(WideToUtf8(path)) : std::string();
    }

    vel::test::TempHome m_home;
    CRecordingDesktop m_desktop;
};

TEST_F(ShellExecuteLog, AFailedOpenIsLoggedWithItsArgumentsCodeAndTextButNoSecrets)
{
    m_desktop.failWith = SDesktopOpenFailure{EKind::Exited, 2, false};
    const auto owner = reinterpret_cast<HWND>(std::uintptr_t{0x2a});

    ShellExecuteAndLog(owner, L"open", L"https://own.example/a?SID=geheim&x=1", L"", L"/tmp", 1);

    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(Narrow(m_desktop.opened[0].file), "https://own.example/a?SID=geheim&x=1") << "the desktop gets it whole";
    const std::string log = Log();
    EXPECT_NE(log.find("ShellExecute( 0000002a, 'open', 'https://own.example/a?SID=***&x=1', '', '/tmp', 1 ) "
                       "failed.\n\tError #2: The specified file was not found.\n"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("geheim"), std::string::npos) << log;
    EXPECT_EQ(m_desktop.messagesShown, 0) << "a failed open is only logged";
}

TEST_F(ShellExecuteLog, AProgramThatCannotStartIsLoggedWithTheSystemText)
{
    m_desktop.failWith = SDesktopOpenFailure{EKind::NotStarted, EACCES, true};

    ShellExecuteAndLog(nullptr, L"open", L"/opt/tool", L"--password=geheim -v", L"", 5);

    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(Narrow(m_desktop.opened[0].parameters), "--password=geheim -v");
    const std::string log = Log();
    EXPECT_NE(log.find("ShellExecute( 00000000, 'open', '/opt/tool', '--password=*** -v', '', 5 ) failed.\n\tError #5: "
                       "The operating system denied access to the specified file. (No: 13, \"Permission denied\")"),
        std::string::npos)
        << log;
}

TEST_F(ShellExecuteLog, AnOpenThatWorksOrHasNoDesktopLeavesTheRightTrace)
{
    ShellExecuteAndLog(nullptr, L"open", L"https://own.example/", L"", L"", 1);
    EXPECT_EQ(Log().find("ShellExecute("), std::string::npos);

    SetShellExecuteDesktop(nullptr);
    ShellExecuteAndLog(nullptr, L"open", L"https://own.example/", L"", L"", 1);
    EXPECT_NE(Log().find("'https://own.example/', '', '', 1 ) failed.\n\tError #0: "), std::string::npos) << Log();
}

}  // namespace
