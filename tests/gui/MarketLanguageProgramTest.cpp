// The interface language of a foreign market, from the agent's side: the real velmain against
// velmora-testserver under a fresh home. The Polish agency's first login switches the program to
// Polish by itself, within that one login: one password question, and no login window is left
// behind; the program is Orvado to the agent. Once a language is chosen, a later login keeps it.
//
// What the program did is read from its application log and its profile. A fresh start on a
// desktop of another language speaks that language.
#include "common/AppStrings.h"
#include "platform/Profile.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::SWindow;
using vel::test::TempHome;
using vel::test::TestServerProcess;
using vel::test::WaitForWindow;

namespace {

// The fixture's Polish agency (server/data/login/README.md).
constexpr const char* kPolishAgency = "WISLA";
constexpr const char* kPolishUser = "ewa.nowak";
constexpr const char* kPolishPassword = "Zażółć-1";

std::string Utf8(const CString& text)
{
    return wxString(text.Std()).ToStdString(wxConvUTF8);
}

// The caption of the login dialog in `language`, as a title pattern.
std::string LoginTitle(AppLanguage language)
{
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    CString text;
    LoadAppStringFrom(text, language, 4877);
    return "^" + Utf8(text);
}

std::string MenuCaption(AppLanguage language, UINT id)
{
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    CString text;
    LoadAppStringFrom(text, language, id);
    text.Remove(L'&');
    return Utf8(text);
}

class MarketLanguageProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server.Port());
    }

    std::string Log() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }

    bool WaitForLogAfter(std::size_t offset, const std::string& text, std::chrono::milliseconds patience = 30s) const
    {
        return vel::test::WaitForLogAfter(m_home, offset, text, patience);
    }

    // The profile's "Sprache", read as a second process reads it; empty when it has none.
    CString StoredLanguage() const
    {
        if (!fs::exists(vel::test::ProfileFile(m_home)))
            return {};
        return CProfile(vel::test::ProfileFile(m_home)).GetString(L"Initialisierung", L"Sprache", L"");
    }

    // The main window is built while the login dialog waits for the agent: the login is typed
    // once the start's last report (the system information, ending in the version line) is in
    // the log, into a program that has nothing else to do.
    void WaitUntilTheStartIsComplete(std::size_t mark)
    {
        ASSERT_TRUE(WaitForLogAfter(mark, "Velmora: ")) << Log().substr(mark);
    }

    // Starts velmain and logs the Polish agent in through the login dialog of `language`.
    void StartAndLogIn(std::optional<ChildProcess>& velmain, AppLanguage language)
    {
        const std::size_t mark = Log().size();
        velmain.emplace(vel::test::StartVelmain(m_home));
        const auto dialog = WaitForWindow(LoginTitle(language));
        ASSERT_TRUE(dialog) << "no login dialog titled " << LoginTitle(language) << "\n" << Log();
        EXPECT_EQ(StoredLanguage(), CString()) << "the start-up default is no choice of the agent's";
        WaitUntilTheStartIsComplete(mark);
        vel::test::TypeLogin(*dialog, kPolishUser, kPolishPassword, kPolishAgency, "market-language-login");
    }

    TempHome m_home;
    TestServerProcess m_server;
};

std::size_t Occurrences(const std::string& text, const std::string& what, std::size_t from)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(MarketLanguageProgram, APolishAgencysFirstLoginSwitchesToPolishAndALaterChoiceIsKept)
{
    std::optional<ChildProcess> velmain;
    std::size_t mark = Log().size();
    StartAndLogIn(velmain, AppLanguage::German);
    ASSERT_TRUE(WaitForLogAfter(mark, "Ende HandelLogin")) << Log().substr(mark);
    // The program is Orvado to the Polish agent, in Polish, and the login is over: neither the
    // German login dialog nor a Polish one is on screen.
    const auto frame = WaitForWindow("^Orvado 5\\.5\\.9 - WISLA / ewa\\.nowak$");
    EXPECT_TRUE(frame) << "no main window titled for Orvado\n" << Log().substr(mark);
    EXPECT_TRUE(vel::test::WaitForNoWindow(LoginTitle(AppLanguage::German))) << "the German login stayed";
    EXPECT_TRUE(vel::test::WaitForNoWindow(LoginTitle(AppLanguage::Polish), 3s)) << "a second login was asked for";
    // A second switch or set-up would follow the first with no line that tells of its absence.
    vel::test::QuietPeriod(1s);
    const std::string log = Log();
    EXPECT_EQ(Occurrences(log, "Sprache wird auf 'LANG_POLISH' gestellt!", mark), 1u) << log.substr(mark);
    EXPECT_EQ(Occurrences(log, "Ende HandelLogin", mark), 1u) << "one login, one set-up\n" << log.substr(mark);
    const std::size_t menu = log.rfind("Menü aufgebaut: ");
    ASSERT_NE(menu, std::string::npos);
    const std::string captions = log.substr(menu, log.find('\n', menu) - menu);
    EXPECT_NE(captions.find(MenuCaption(AppLanguage::Polish, 4519)), std::string::npos) << captions;
    EXPECT_EQ(StoredLanguage(), CString(L"LANG_POLISH"));
    vel::test::Screenshot("market-language-polish-main");
    velmain->Stop();

    // The next start greets the agent in Polish and keeps the language.
    mark = Log().size();
    velmain.emplace(vel::test::StartVelmain(m_home));
    const auto polishLogin = WaitForWindow(LoginTitle(AppLanguage::Polish));
    ASSERT_TRUE(polishLogin) << "no Polish login dialog\n" << Log().substr(mark);
    WaitUntilTheStartIsComplete(mark);
    vel::test::TypeLogin(*polishLogin, kPolishUser, kPolishPassword, kPolishAgency, "market-language-polish-login");
    ASSERT_TRUE(WaitForLogAfter(mark, "Ende HandelLogin")) << Log().substr(mark);
    EXPECT_EQ(Log().find("Sprache wird auf", mark), std::string::npos) << "Polish is already the language";
    velmain->Stop();

    // The agent then chose German in the language menu, which stores it as the menu's switch does.
    CProfile(vel::test::ProfileFile(m_home)).WriteString(L"Initialisierung", L"Sprache", L"LANG_GERMAN");
    mark = Log().size();
    velmain.emplace(vel::test::StartVelmain(m_home));
    const auto dialog = WaitForWindow(LoginTitle(AppLanguage::German));
    ASSERT_TRUE(dialog) << "no German login dialog\n" << Log().substr(mark);
    WaitUntilTheStartIsComplete(mark);
    vel::test::TypeLogin(*dialog, kPolishUser, kPolishPassword, kPolishAgency, "market-language-kept");
    ASSERT_TRUE(WaitForLogAfter(mark, "Ende HandelLogin")) << Log().substr(mark);
    EXPECT_EQ(Log().find("Sprache wird auf", mark), std::string::npos) << "the agent's choice stands";
    EXPECT_EQ(StoredLanguage(), CString(L"LANG_GERMAN"));
    velmain->Stop();
}

// Before the agent chooses a language, the program speaks the desktop's: its login dialog comes
// in that language, and one without a string table of its own gets English. Nothing is stored:
// the choice stays the agent's.
TEST_F(MarketLanguageProgram, AFreshStartSpeaksTheDesktopsLanguage)
{
    struct Case
    {
        const char* messages;  // the desktop's LC_MESSAGES
        AppLanguage language;
    };
    const Case cases[] = {
        {"en_GB.UTF-8", AppLanguage::English},
        {"fr_FR.UTF-8", AppLanguage::French},
        {"nl_NL.UTF-8", AppLanguage::Dutch},
        {"it_IT.UTF-8", AppLanguage::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages);
        const std::size_t mark = Log().size();
        ChildProcess velmain = vel::test::StartVelmain(m_home, {}, {{"LC_MESSAGES", c.messages}});
        EXPECT_TRUE(WaitForWindow(LoginTitle(c.language)))
            << "no login dialog titled " << LoginTitle(c.language) << "\n"
            << Log().substr(mark);
        WaitUntilTheStartIsComplete(mark);
        velmain.Stop();
        EXPECT_EQ(StoredLanguage(), CString());
    }
}

}  // namespace
