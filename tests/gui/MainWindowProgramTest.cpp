// The main window from the agent's side: the real velmain against velmora-testserver under a
// fresh home, driven with xdotool and the keyboard wherever the agent can use it. The customer
// tabs, the window's place and splitter across a restart, the quit question with its box for the
// ServiceCenter backup, and the language switch from the menu.
//
// What the program did is read from its application log, which names every change of the
// customer tabs and every rebuilt menu bar.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the screen at the interesting moments.
#include "common/AppStrings.h"
#include "platform/Profile.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/string.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Last: its macros (None, Bool, Status) would change the headers above.
#include <X11/Xlib.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::Focus;
using vel::test::PressKey;
using vel::test::RunTool;
using vel::test::Screenshot;
using vel::test::SWindow;
using vel::test::TempHome;
using vel::test::TestServerProcess;
using vel::test::TypeKeys;
using vel::test::WaitForWindow;

namespace {

// Sends the ICCCM close request (a WM_PROTOCOLS client message with WM_DELETE_WINDOW) to the X
// window `id`, as a window manager's close box does. libX11 is loaded at run time: GTK has it in
// the process already, and the tests link no X library of their own.
bool SendCloseRequest(const std::string& id)
{
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (x11 == nullptr)
        return false;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto intern = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
    auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x11, "XSendEvent"));
    auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XFlush"));
    auto close = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
    if (!open || !intern || !send || !flush || !close)
        return false;
    Display* display = open(nullptr);
    if (display == nullptr)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(id));
    event.xclient.message_type = intern(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = send(display, event.xclient.window, False, NoEventMask, &event);
    flush(display);
    close(display);
    return sent != 0;
}

// The quit question and the message boxes carry the application's name.
const std::string kQuitTitle = "^Velmora$";
const std::string kBalloonTitle = "^balloon 258$";

std::string Utf8(const CString& text)
{
    return wxString(text.Std()).ToStdString(wxConvUTF8);
}

// A text of a language's string table as a menu shows it: without the '&' of its mnemonic.
std::string MenuCaption(AppLanguage language, UINT id)
{
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    CString text;
    LoadAppStringFrom(text, language, id);
    text.Remove(L'&');
    return Utf8(text);
}

std::string LoginTitle(AppLanguage language)
{
    return "^" + MenuCaption(language, 4877);
}

// The menu that is open now: a small window near the top of the main window (the menu bar's
// menus and the tab strip's menu both open there).
std::optional<SWindow> OpenMenuWindow(const SWindow& frame)
{
    for (const SWindow& window : vel::test::VisibleWindows("")) {
        const bool nearTheTop = window.y > frame.y && window.y < frame.y + 120;
        if (nearTheTop && window.height >= 60 && window.height < 400 && window.width < 500)
            return window;
    }
    return std::nullopt;
}

// The ids of the windows shown now.
std::set<std::string> ShownWindowIds()
{
    std::set<std::string> ids;
    for (const SWindow& window : vel::test::VisibleWindows(""))
        ids.insert(window.id);
    return ids;
}

// A window right under the menu bar that is none of `known`, of any size: the menu open there,
// whatever its entries.
std::optional<SWindow> MenuUnderTheBar(const SWindow& frame, const std::set<std::string>& known)
{
    for (const SWindow& window : vel::test::VisibleWindows("")) {
        if (known.count(window.id) == 0 && window.y > frame.y && window.y < frame.y + 120 && window.height > 0)
            return window;
    }
    return std::nullopt;
}

// The menu under the bar once GTK has mapped it, none of `known` (the windows shown before the
// menu bar opened, and the menu a key just closed); none when no such menu opens within the
// patience.
std::optional<SWindow> WaitForMenuUnderTheBar(const SWindow& frame, const std::set<std::string>& known)
{
    std::optional<SWindow> open;
    vel::test::PollUntil([&] { return (open = MenuUnderTheBar(frame, known)).has_value(); }, 10s);
    return open;
}

// The menu that is open once GTK has mapped it; none when none opens within the patience.
std::optional<SWindow> WaitForOpenMenu(const SWindow& frame)
{
    std::optional<SWindow> open;
    vel::test::PollUntil([&] { return (open = OpenMenuWindow(frame)).has_value(); }, 10s);
    return open;
}

// Whether the open menu has closed within the patience.
bool WaitForNoOpenMenu(const SWindow& frame)
{
    return vel::test::PollUntil([&] { return !OpenMenuWindow(frame); }, 10s);
}

// velmain and the test server under one fresh home.
class MainWindowProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server.Port());
    }

    // Starts velmain and logs the fixture agent in through the dialog of `language`; the main
    // window once it names the agent.
    SWindow StartAndLogIn(std::optional<ChildProcess>& velmain, AppLanguage language = AppLanguage::German)
    {
        velmain.emplace(vel::test::StartVelmain(m_home));
        LogInAgain(language);
        return m_frame;
    }

    void LogInAgain(AppLanguage language)
    {
        const std::size_t mark = Log().size();
        const auto dialog = WaitForWindow(LoginTitle(language));
        if (!dialog) {
            ADD_FAILURE() << "no login dialog titled " << LoginTitle(language);
            return;
        }
        vel::test::TypeLogin(
            *dialog, vel::test::kFixtureUser, vel::test::kFixturePassword, vel::test::kFixtureAgency, "login-typed");
        const auto frame = WaitForWindow(vel::test::kFixtureAgentTitle);
        if (!frame) {
            ADD_FAILURE() << "the main window does not name the agent";
            return;
        }
        m_frame = *frame;
        // The frame's set-up for the agent runs on after the title changed, to the end of the login.
        if (!WaitForLogAfter(mark, "Ende HandelLogin"))
            ADD_FAILURE() << "the login did not come to its end\n" << Log().substr(mark);
    }

    std::string Log() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }

    // Whether the log shows `text` after its first `offset` bytes, within `patience`.
    bool WaitForLogAfter(std::size_t offset, const std::string& text, std::chrono::milliseconds patience = 20s) const
    {
        return vel::test::WaitForLogAfter(m_home, offset, text, patience);
    }

    bool WaitForLog(const std::string& text, std::chrono::milliseconds patience = 20s) const
    {
        return vel::test::WaitForLog(m_home, text, patience);
    }

    // The rest of the first log line after `offset` that starts with `prefix`, once there is one.
    std::optional<std::string> LogLineAfter(std::size_t offset, const std::string& prefix) const
    {
        if (!WaitForLogAfter(offset, prefix))
            return std::nullopt;
        const std::string log = Log();
        const auto start = log.find(prefix, offset) + prefix.size();
        return log.substr(start, log.find('\n', start) - start);
    }

    // What the close box of a window manager does: WM_DELETE_WINDOW to the main window. (The
    // File menu's "Beenden" does nothing in velmain at present; Alt+F4 needs a window manager.)
    void AskToClose() { ASSERT_TRUE(SendCloseRequest(m_frame.id)); }

    // The label of the latest "Kundentab gewählt" line after `mark`, empty when there is none.
    std::string LastChosenTab(std::size_t mark) const
    {
        const std::string prefix = "Kundentab gewählt: '";
        const std::string log = Log();
        const std::size_t at = log.rfind(prefix);
        if (at == std::string::npos || at < mark)
            return {};
        const std::size_t begin = at + prefix.size();
        return log.substr(begin, log.find('\'', begin) - begin);
    }

    // Right until the tab with `label` is the chosen one (the latest choice, not any earlier one).
    // Ctrl+N, the name typed into the new-customer balloon, Enter: whether the tab came.
    bool AddCustomerTab(const SWindow& frame, const std::string& name)
    {
        Focus(frame);
        PressKey("ctrl+n");
        const auto balloon = WaitForWindow(kBalloonTitle, 10s);
        if (!balloon)
            return false;
        // The balloon takes the keyboard over once it is up.
        if (!vel::test::WaitForFocus(*balloon)) {
            ADD_FAILURE() << "the new-customer balloon did not get the keyboard";
            return false;
        }
        Screenshot("tabs-new-customer-balloon");
        // The balloon comes up with its hint "Neuer Kundenname" selected: the name replaces it.
        TypeKeys(name);
        PressKey("Return");
        return WaitForLog("Kundentab neu: '" + name + "'");
    }

    bool ArrowToTab(std::size_t mark, const std::string& label)
    {
        for (int step = 0; step <= 6; ++step) {
            if (vel::test::PollUntil([&] { return LastChosenTab(mark) == label; }, 1s))
                return true;
            PressKey("Right");
        }
        return false;
    }

    fs::path BackupFile() const { return vel::test::VelmoraDataFolder(m_home) / "SCOfferBackup.dat"; }

    TempHome m_home;
    TestServerProcess m_server;
    SWindow m_frame;
};

// ---------------------------------------------------------------- customer tabs

TEST_F(MainWindowProgram, CustomerTabsAreOpenedSelectedAndClosedByKeyboardAndTheLastOneStays)
{
    std::optional<ChildProcess> velmain;
    const SWindow frame = StartAndLogIn(velmain);
    Screenshot("tabs-first-customer");

    ASSERT_TRUE(AddCustomerTab(frame, "Meier")) << Log();
    EXPECT_TRUE(vel::test::WaitForNoWindow(kBalloonTitle)) << "the balloon stays after Enter";
    Screenshot("tabs-meier-added");

    // The keyboard reaches the tab strip with a click on its first tab (a web tab of the
    // login); from there on it is arrows.
    std::size_t mark = Log().size();
    vel::test::Click({frame.x + 70, frame.y + 42});
    ASSERT_TRUE(ArrowToTab(mark, "Kunde 1")) << Log().substr(mark);
    mark = Log().size();
    PressKey("Right");
    ASSERT_TRUE(WaitForLogAfter(mark, "Kundentab gewählt: 'Meier'")) << Log().substr(mark);
    mark = Log().size();
    PressKey("Left");
    ASSERT_TRUE(WaitForLogAfter(mark, "Kundentab gewählt: 'Kunde 1'")) << Log().substr(mark);
    PressKey("Right");

    // "Schließen" of the File menu: Alt+D, C.
    mark = Log().size();
    Focus(frame);
    PressKey("alt+d");
    ASSERT_TRUE(WaitForOpenMenu(frame)) << "Alt+D opened no menu";
    Screenshot("tabs-file-menu");
    PressKey("c");
    ASSERT_TRUE(WaitForLogAfter(mark, "Kundentab geschlossen: 'Meier'")) << Log().substr(mark);
    ASSERT_TRUE(WaitForLogAfter(mark, "Kundentab gewählt: 'Kunde 1'")) << Log().substr(mark);
    Screenshot("tabs-closed");

    // The last customer tab stays.
    mark = Log().size();
    PressKey("alt+d");
    ASSERT_TRUE(WaitForOpenMenu(frame)) << "Alt+D opened no menu";
    Screenshot("tabs-file-menu-last-tab");
    PressKey("c");
    PressKey("Escape");
    EXPECT_TRUE(WaitForNoOpenMenu(frame)) << "the menu stays open";
    // A tab that is not closed leaves no line to wait for: the log is given a while to show one.
    EXPECT_FALSE(WaitForLogAfter(mark, "Kundentab geschlossen", 2s)) << Log().substr(mark);
    EXPECT_FALSE(velmain->HasEnded());
}

// ---------------------------------------------------------------- placement across a restart

TEST_F(MainWindowProgram, ThePlaceTheSizeAndTheMainSplitterOfTheWindowSurviveARestart)
{
    // No window manager runs here: a maximised window could not be moved, so the first start
    // opens a normal one.
    fs::create_directories(vel::test::ProfileFolder(m_home));
    constexpr int kStoredSash = 580;
    {
        CProfile profile(vel::test::ProfileFile(m_home));
        profile.WriteString(L"DESIGN", L"WINDOWPOS", L"100 80 1100 880 1");
        profile.WriteInt(L"DESIGN", L"MAINSPLITTER", kStoredSash);
    }

    std::optional<ChildProcess> velmain;
    const SWindow first = StartAndLogIn(velmain);
    RunTool("xdotool", {"windowmove", "--sync", first.id, "40", "30"});
    RunTool("xdotool", {"windowsize", "--sync", first.id, "1100", "820"});
    // Nothing to wait for here: the X server queues what the program is to handle in the order it
    // happened, so the moves, the size and the drag below reach the program before the close
    // request that makes it write them down.
    // The main splitter's sash stands where the profile put it (the window leaves both panes the
    // room they need there); dragged 150 pixels to the left.
    const int sashX = 40 + kStoredSash + 2;
    RunTool("xdotool", {"mousemove", "--sync", std::to_string(sashX), "500", "mousedown", "1"});
    RunTool("xdotool", {"mousemove", "--sync", std::to_string(sashX - 75), "500"});
    // The pointer's place asked for last is a round trip: the X server has handled the button's
    // release when xdotool ends, before the close request comes.
    RunTool("xdotool", {"mousemove", "--sync", std::to_string(sashX - 150), "500", "mouseup", "1", "getmouselocation"});
    Screenshot("placement-moved");
    AskToClose();
    auto question = WaitForWindow(kQuitTitle, vel::test::IsMessageBox, 10s);
    ASSERT_TRUE(question) << "no quit question";
    Focus(*question);
    PressKey("Return");
    ASSERT_EQ(velmain->Wait(20s), std::optional<int>(0));

    int splitter = 0;
    {
        CProfile profile(vel::test::ProfileFile(m_home));
        EXPECT_EQ(Utf8(profile.GetString(L"DESIGN", L"WINDOWPOS")), "40 30 1140 850 1");
        splitter = profile.GetInt(L"DESIGN", L"MAINSPLITTER", -1);
    }
    EXPECT_GT(splitter, 400);
    EXPECT_LT(splitter, 600) << "the dragged sash was not kept";

    m_frame = {};
    velmain.reset();
    const SWindow second = StartAndLogIn(velmain);
    Screenshot("placement-restarted");
    const SWindow now = vel::test::WindowWithId(second.id);
    EXPECT_EQ(now.x, 40);
    EXPECT_EQ(now.y, 30);
    EXPECT_EQ(now.width, 1100);
    EXPECT_EQ(now.height, 820);
    AskToClose();
    question = WaitForWindow(kQuitTitle, vel::test::IsMessageBox, 10s);
    ASSERT_TRUE(question) << "no quit question";
    Focus(*question);
    PressKey("Return");
    ASSERT_EQ(velmain->Wait(20s), std::optional<int>(0));
    CProfile profile(vel::test::ProfileFile(m_home));
    EXPECT_EQ(profile.GetInt(L"DESIGN", L"MAINSPLITTER", -1), splitter)
        << "the second start did not take the kept sash position";
    EXPECT_EQ(Utf8(profile.GetString(L"DESIGN", L"WINDOWPOS")), "40 30 1140 850 1")
        << "a start that was not moved or sized keeps exactly what it restored";
}

// ---------------------------------------------------------------- the quit question

struct QuitCase
{
    const char* name;
    std::vector<std::string> keys;
    bool quits;
    bool backupKept;
};

TEST_F(MainWindowProgram, TheQuitQuestionKeepsOrEmptiesTheServiceCenterBackupAsItsBoxSays)
{
    const std::vector<QuitCase> cases = {
        {"Space clears the box, Enter quits and empties the backup", {"space", "Return"}, true, false},
        {"Enter alone quits and keeps the backup", {"Return"}, true, true},
        {"Escape stays in the program and keeps the backup", {"Escape"}, false, true},
    };
    const std::string offers = "[\"offer-1\",\"offer-2\"]";
    for (const QuitCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::optional<ChildProcess> velmain;
        StartAndLogIn(velmain);
        // Written after the login, which would otherwise send it to the server to restore.
        std::ofstream(BackupFile(), std::ios::binary | std::ios::trunc) << offers;

        AskToClose();
        const auto question = WaitForWindow(kQuitTitle, vel::test::IsMessageBox, 10s);
        ASSERT_TRUE(question) << "no quit question";
        Focus(*question);
        ASSERT_TRUE(vel::test::WaitForFocus(*question)) << "the quit question did not get the keyboard";
        Screenshot("quit-question");
        for (const std::string& key : test.keys)
            PressKey(key);
        if (test.quits) {
            EXPECT_EQ(velmain->Wait(20s), std::optional<int>(0)) << "velmain did not end";
        } else {
            EXPECT_TRUE(vel::test::WaitForNoWindow(kQuitTitle)) << "the question stays";
            // A program that stays gives no sign of it: it is given a while to end.
            vel::test::QuietPeriod(500ms);
            EXPECT_FALSE(velmain->HasEnded()) << "velmain ended";
        }
        EXPECT_EQ(vel::test::ReadWholeFile(BackupFile()), test.backupKept ? offers : "");
    }
}

// ---------------------------------------------------------------- the language switch

struct LanguageCase
{
    AppLanguage from;
    AppLanguage to;
    const char* key;
};

// The position of `caption` among the captions of a logged menu bar ("Datei | ... | Hilfe").
int MenuPosition(const std::string& captions, const std::string& caption)
{
    int position = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = captions.find(" | ", start);
        if (captions.substr(start, end == std::string::npos ? std::string::npos : end - start) == caption)
            return position;
        if (end == std::string::npos)
            return -1;
        start = end + 3;
        ++position;
    }
}

// The menu bar opens "Sprache" by F10 and Right; the entry is clicked, because under Xvfb
// without a window manager GTK's open menu does not follow the arrow keys (popup menus and
// mnemonics do).
TEST_F(MainWindowProgram, TheLanguageMenuSwitchesTheMenusAndTheLoginToTheChosenLanguage)
{
    const std::vector<LanguageCase> cases = {
        {AppLanguage::German, AppLanguage::English, "LANG_ENGLISH"},
        {AppLanguage::German, AppLanguage::French, "LANG_FRENCH"},
        {AppLanguage::German, AppLanguage::Polish, "LANG_POLISH"},
        {AppLanguage::German, AppLanguage::Dutch, "LANG_DUTCH"},
        {AppLanguage::English, AppLanguage::German, "LANG_GERMAN"},
    };
    const char* const fromKeys[] = {"LANG_GERMAN", "LANG_ENGLISH", "LANG_FRENCH", "LANG_POLISH", "LANG_DUTCH"};
    // The full language menu is a switch of vr.ini; the agent's account alone offers German only.
    std::ofstream(vel::test::VelmoraDataFolder(m_home) / "vr.ini") << "showlanguagemenu=1\n";
    for (const LanguageCase& test : cases) {
        SCOPED_TRACE(test.key);
        fs::remove_all(vel::test::ProfileFolder(m_home));
        fs::create_directories(vel::test::ProfileFolder(m_home));
        CProfile(vel::test::ProfileFile(m_home))
            .WriteString(
                L"Initialisierung", L"Sprache", wxString(fromKeys[static_cast<int>(test.from)]).ToStdWstring().c_str());
        const std::size_t start = Log().size();
        std::optional<ChildProcess> velmain;
        StartAndLogIn(velmain, test.from);
        ASSERT_TRUE(WaitForLogAfter(start, "Ende HandelLogin")) << Log().substr(start);
        const std::string log = Log();
        const std::size_t lastMenu = log.rfind("Menü aufgebaut: ");
        ASSERT_NE(lastMenu, std::string::npos);
        const std::string captions = log.substr(lastMenu + 16, log.find('\n', lastMenu) - lastMenu - 16);
        const int languageMenu = MenuPosition(captions, MenuCaption(test.from, 4519));
        ASSERT_GE(languageMenu, 0) << captions;

        // F10 opens the first menu with its first entry chosen; Right moves along the bar.
        const std::size_t mark = Log().size();
        Focus(m_frame);
        std::set<std::string> known = ShownWindowIds();
        PressKey("F10");
        // The open menu is a window of its own without a title, right under the menu bar; its
        // five entries share its height. GTK opens each menu a moment after the key: one key at
        // a time, each once the menu before it is open.
        std::optional<SWindow> open = WaitForMenuUnderTheBar(m_frame, known);
        for (int step = 0; step < languageMenu && open; ++step) {
            known.insert(open->id);
            PressKey("Right");
            open = WaitForMenuUnderTheBar(m_frame, known);
        }
        ASSERT_TRUE(open) << "the menu bar did not walk to the language menu";
        open = WaitForOpenMenu(m_frame);
        ASSERT_TRUE(open) << "the language menu did not open";
        Screenshot(std::string("language-menu-") + test.key);
        const int entry = static_cast<int>(test.to);
        vel::test::Click({open->x + open->width / 2, open->y + open->height * (2 * entry + 1) / 10});
        const auto question = WaitForWindow(kQuitTitle, vel::test::IsMessageBox, 10s);
        ASSERT_TRUE(question) << "no question before the switch";
        Screenshot(std::string("language-question-") + test.key);
        Focus(*question);
        // No is the default: Tab goes to Yes.
        PressKey("Tab");
        PressKey("Return");

        EXPECT_TRUE(WaitForLogAfter(mark, std::string("Sprache wird auf '") + test.key + "' gestellt!"))
            << Log().substr(mark);
        const auto menu = LogLineAfter(mark, "Menü aufgebaut: ");
        ASSERT_TRUE(menu) << Log().substr(mark);
        for (UINT caption : {61000u, 61001u, 4519u, 4517u})
            EXPECT_NE(menu->find(MenuCaption(test.to, caption)), std::string::npos) << *menu;
        EXPECT_EQ(menu->find(MenuCaption(test.from, 61000)), std::string::npos) << *menu;
        // The agent is logged in again, through the login dialog in the new language, which ends
        // by itself once the session's login has gone through.
        EXPECT_TRUE(WaitForLogAfter(mark, "Ende HandelLogin")) << Log().substr(mark);
        Screenshot(std::string("language-login-") + test.key);
        velmain->Stop();
    }
}

TEST_F(MainWindowProgram, TheTabMenuRenamesTheSelectedTab)
{
    std::optional<ChildProcess> velmain;
    const SWindow frame = StartAndLogIn(velmain);
    ASSERT_TRUE(AddCustomerTab(frame, "Meier")) << Log();
    std::size_t mark = Log().size();
    vel::test::Click({frame.x + 70, frame.y + 42});
    ASSERT_TRUE(ArrowToTab(mark, "Meier")) << Log().substr(mark);

    // The tab strip's own menu on the selected tab: "Umbenennen" is its first entry while the
    // add tab is shown.
    mark = Log().size();
    PressKey("shift+F10");
    ASSERT_TRUE(WaitForOpenMenu(frame)) << "Shift+F10 opened no menu";
    Screenshot("tabs-context-menu");
    // The open menu has the keyboard: its keys are handled in their order.
    PressKey("Down");
    PressKey("Return");
    EXPECT_TRUE(WaitForNoOpenMenu(frame)) << "the menu stays open";
    Screenshot("tabs-after-rename-chosen");
    const auto rename = WaitForWindow(kBalloonTitle, 10s);
    ASSERT_TRUE(rename) << "no rename balloon";
    ASSERT_TRUE(vel::test::WaitForFocus(*rename)) << "the rename balloon did not get the keyboard";
    Screenshot("tabs-rename-balloon");
    PressKey("ctrl+a");
    TypeKeys("Meier-Schulz");
    PressKey("Return");
    ASSERT_TRUE(WaitForLogAfter(mark, "Kundentab umbenannt: 'Meier-Schulz'")) << Log().substr(mark);
    Screenshot("tabs-renamed");
}

}  // namespace
