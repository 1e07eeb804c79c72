#pragma once

// The real velmain from the agent's side: started under a test's private home against
// velmora-testserver, its windows found by title and typed into with xdotool (XTEST, so GTK sees
// real key presses; no window manager is needed for that, and none runs).
//
// Header only, like the rest of the gui support.

#include <chrono>
#include <concepts>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/RunPageRows.h"
#include "support/TempHome.h"
#include "support/gui/XTools.h"
#include "support/Patience.h"

namespace vel::test {

// The fixtures' agent (server/data/login/README.md).
inline constexpr const char* kFixtureAgency = "SONNE";
inline constexpr const char* kFixtureUser = "jan.meier";
inline constexpr const char* kFixturePassword = "Sommer-2024";

// The demo agent of the README's run: every feature and reservation road of the program.
inline constexpr const char* kDemoAgency = "SONNE";
inline constexpr const char* kDemoUser = "mia.demo";
inline constexpr const char* kDemoPassword = "Demo-Reise-1";
inline const std::string kDemoAgentTitle = "SONNE / mia\\.demo$";
// In a main window 1200 pixels wide, the demo agency's hotel tags (their names whole) and its
// agency-tag list take a line of the search bar of their own: what lies below the bar is this
// much lower than the bar's six rows would put it.
inline constexpr int kDemoBarTagLine = 38;

// The main window's title ends with the logged-in agent.
inline const std::string kFixtureAgentTitle = "SONNE / jan\\.meier$";

// The agency of the web-page fixtures (InfoCenter, ServiceCenter, flight and family tabs, an own
// and a foreign static tab); its second user also gets the web splash.
inline constexpr const char* kWebFixtureAgency = "BRISE";
inline constexpr const char* kWebFixtureUser = "nora.web";
inline constexpr const char* kWebFixturePassword = "Seiten-2024";
inline constexpr const char* kSplashFixtureUser = "olaf.splash";
inline constexpr const char* kSplashFixturePassword = "Splash-2024";
inline const std::string kLoginDialogTitle = "^Anmeldung";

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- windows

struct SWindow
{
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // A point of the window given in the dialog units of its template (243 x 133 for the
    // login dialog): the dialog's client area is laid out in those units, and without a
    // window manager the window is exactly its client area.
    std::pair<int, int> At(int dluX, int dluY, int dluWidth = 243, int dluHeight = 133) const
    {
        return {x + width * dluX / dluWidth, y + height * dluY / dluHeight};
    }
};

// The window with that X id, with its place and size as they are now.
inline SWindow WindowWithId(const std::string& id)
{
    SWindow window{id};
    std::istringstream lines(RunTool("xdotool", {"getwindowgeometry", "--shell", id}).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X")
            window.x = value;
        else if (key == "Y")
            window.y = value;
        else if (key == "WIDTH")
            window.width = value;
        else if (key == "HEIGHT")
            window.height = value;
    }
    return window;
}

// The visible windows whose title matches `pattern` (a regular expression).
inline std::vector<SWindow> VisibleWindows(const std::string& pattern)
{
    using namespace std::chrono_literals;
    std::vector<SWindow> windows;
    std::istringstream ids(RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern}, 5s).value_or(""));
    for (std::string id; std::getline(ids, id);) {
        if (!id.empty())
            windows.push_back(WindowWithId(id));
    }
    return windows;
}

inline int CountWindows(const std::string& pattern)
{
    return static_cast<int>(VisibleWindows(pattern).size());
}

// The first of the visible windows matching `pattern` that `accept` takes, once there is one.
template <std::predicate<const SWindow&> Accept>
std::optional<SWindow> WaitForWindow(
    const std::string& pattern, Accept accept, std::chrono::milliseconds patience = std::chrono::seconds(30))
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + Patience(patience);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const SWindow& window : VisibleWindows(pattern)) {
            if (accept(window))
                return window;
        }
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

inline std::optional<SWindow> WaitForWindow(
    const std::string& pattern, std::chrono::milliseconds patience = std::chrono::seconds(30))
{
    return WaitForWindow(
        pattern, [](const SWindow&) { return true; }, patience);
}

// Whether no visible window matches `pattern` any more, within `patience`.
inline bool WaitForNoWindow(const std::string& pattern, std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + Patience(patience);
    while (CountWindows(pattern) > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// The id of the window that has the keyboard focus (its top-level window when a child has it).
inline std::string FocusedWindowId()
{
    auto id = RunTool("xdotool", {"getwindowfocus"}).value_or("");
    if (!id.empty() && id.back() == '\n')
        id.pop_back();
    return id;
}

// Whether `window` has the keyboard focus within `patience`: it took it itself (a balloon, a
// question), or it was given it (Focus) and the X server confirmed it.
inline bool WaitForFocus(const SWindow& window, std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    return PollUntil([&window] { return FocusedWindowId() == window.id; }, patience);
}

// A message box: far smaller than the main window, which fills the screen.
inline bool IsMessageBox(const SWindow& window)
{
    return window.width > 0 && window.width < 900 && window.height < 700;
}

inline std::string WindowName(const SWindow& window)
{
    auto name = RunTool("xdotool", {"getwindowname", window.id}).value_or("");
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// Whether the screen shows something dark (text, a line) in the `width` x `height` pixels from
// (`x`, `y`): a grid's row once its answer is drawn in it. False when import is missing.
inline bool AreaHasInk(int x, int y, int width, int height)
{
    const std::string crop =
        std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
    std::istringstream pixels(
        RunTool("import", {"-window", "root", "-crop", crop, "-depth", "8", "txt:-"}).value_or(""));
    for (std::string line; std::getline(pixels, line);) {
        // "3,1: (12,12,12)  #0C0C0C  srgb(12,12,12)"
        const std::size_t hash = line.find('#');
        if (hash == std::string::npos || line.size() < hash + 7 || line.compare(0, 1, "#") == 0)
            continue;
        const unsigned long rgb = std::strtoul(line.substr(hash + 1, 6).c_str(), nullptr, 16);
        const unsigned long luminance = (((rgb >> 16) & 0xFF) * 3 + ((rgb >> 8) & 0xFF) * 6 + (rgb & 0xFF)) / 10;
        if (luminance < 96)
            return true;
    }
    return false;
}

// Whether something dark is drawn around `point` (a row's text) within `patience`.
inline bool WaitForInkAround(std::pair<int, int> point, std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    return PollUntil([point] { return AreaHasInk(point.first - 40, point.second - 5, 80, 10); }, patience);
}

// A window that is none of `known` once one is on the screen (a menu, the list of a drop-down
// box: they have no title); none within `patience`.
inline std::optional<SWindow> WaitForNewWindow(
    const std::set<std::string>& known, std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    std::optional<SWindow> found;
    PollUntil(
        [&] {
            for (const SWindow& window : VisibleWindows("")) {
                if (known.count(window.id) == 0 && window.height > 0)
                    found = window;
            }
            return found.has_value();
        },
        patience);
    return found;
}

// The ids of the windows on the screen now.
inline std::set<std::string> VisibleWindowIds()
{
    std::set<std::string> ids;
    for (const SWindow& window : VisibleWindows(""))
        ids.insert(window.id);
    return ids;
}

// Whether the window `id` has left the screen within `patience`.
inline bool WaitForWindowGone(const std::string& id, std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    return PollUntil([&id] { return VisibleWindowIds().count(id) == 0; }, patience);
}

// ---------------------------------------------------------------- keyboard and mouse

inline void Focus(const SWindow& window)
{
    RunTool("xdotool", {"windowfocus", "--sync", window.id});
}

inline void TypeKeys(const std::string& text)
{
    RunTool("xdotool", {"type", "--delay", "25", text});
}

// One key or chord in xdotool's names ("Return", "ctrl+n", "shift+F10").
inline void PressKey(const std::string& key)
{
    RunTool("xdotool", {"key", key});
}

inline void Click(std::pair<int, int> point)
{
    RunTool(
        "xdotool", {"mousemove", "--sync", std::to_string(point.first), std::to_string(point.second), "click", "1"});
}

// Types the three fields of a focused login dialog from the user-name field on and presses Enter.
inline void TypeLogin(const SWindow& dialog, const std::string& user, const std::string& password,
    const std::string& agency, const std::string& screenshot = "login-dialog-typed")
{
    Focus(dialog);
    TypeKeys(user);
    PressKey("Tab");
    TypeKeys(password);
    PressKey("Tab");
    TypeKeys(agency);
    Screenshot(screenshot);
    PressKey("Return");
}

// ---------------------------------------------------------------- velmain's home

// Velmora's data folder under `home`: the log, klurls.ini, the backups.
inline std::filesystem::path VelmoraDataFolder(const TempHome& home)
{
    return home.DataHome() / "Korvell" / "Velmora";
}

inline std::filesystem::path ApplicationLog(const TempHome& home)
{
    return VelmoraDataFolder(home) / "Application.log";
}

inline std::filesystem::path ProfileFolder(const TempHome& home)
{
    return home.ConfigHome() / "Korvell GmbH" / "Velmora";
}

inline std::filesystem::path ProfileFile(const TempHome& home)
{
    return ProfileFolder(home) / "profile.sqlite";
}

// Points the program's back end, and the web pages outside its base (RunPageRows, the rows
// scripts/run moves as well), at the test server on `port`, so that no page is asked of a host
// outside the test.
inline void WriteKlurls(const std::filesystem::path& dataHome, int port)
{
    const std::filesystem::path folder = dataHome / "Korvell" / "Velmora";
    std::filesystem::create_directories(folder);
    const std::string server = "http://127.0.0.1:" + std::to_string(port);
    std::ofstream klurls(folder / "klurls.ini");
    klurls << "to_backend_base=" << server << "/\n";
    for (const auto& [key, path] : RunPageRows())
        klurls << key << "=" << server << path << "\n";
}

// The desktop language of the fixtures' agents: German messages, whatever the machine's locale.
// Only the message category: numbers and dates keep the test machine's.
inline std::vector<std::pair<std::string, std::optional<std::string>>> GermanDesktop()
{
    return {{"LC_ALL", std::nullopt}, {"LANGUAGE", std::nullopt}, {"LC_MESSAGES", "de_DE.UTF-8"}};
}

// A desktop that answers nothing: no session bus (no keyring, no portals to wait for), no
// accessibility bridge, settings in memory; German, as the fixtures' agencies work.
inline std::vector<std::pair<std::string, std::optional<std::string>>> QuietDesktop(const TempHome& home)
{
    const std::string noBus = "unix:path=" + (home.Root() / "no-bus").string();
    auto variables = GermanDesktop();
    variables.insert(
        variables.end(), {{"DBUS_SESSION_BUS_ADDRESS", noBus}, {"NO_AT_BRIDGE", "1"}, {"GSETTINGS_BACKEND", "memory"}});
    return variables;
}

// The pages of the deployment file that scripts/run writes (the campaigns tab, the status site,
// the help menu's documents, the product page), on the test server on `port`, so that the demo
// agent's windows open no page of a host outside the test.
inline void WriteDeploymentFile(const TempHome& home, int port)
{
    const std::filesystem::path folder = home.ConfigHome() / "Velmora";
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / "deployment.ini");
    for (const auto& [key, path] :
        RunPageRows(std::filesystem::path(VEL_SOURCE_DIR) / "server" / "data" / "deployment-pages.txt"))
        file << key << "=http://127.0.0.1:" << port << path << "\n";
}

// The built velmain under `home`'s quiet desktop; `environment` adds or replaces variables.
inline ChildProcess StartVelmain(const TempHome& home, std::vector<std::string> arguments = {},
    const std::vector<std::pair<std::string, std::optional<std::string>>>& environment = {})
{
    auto variables = QuietDesktop(home);
    variables.insert(variables.end(), environment.begin(), environment.end());
    return ChildProcess(std::filesystem::path(VEL_BIN_DIR) / "velmain",
        {.arguments = std::move(arguments), .environment = std::move(variables)});
}

// The file where the recording opener writes each URL it was given, one a line.
inline std::filesystem::path OpenedUrlsFile(const TempHome& home)
{
    return home.Root() / "opened-urls.txt";
}

// An xdg-open that only writes down what it was asked to open (OpenedUrlsFile), as the PATH
// entry that puts it first; the desktop's own opener is never started.
inline std::pair<std::string, std::optional<std::string>> RecordingOpener(const TempHome& home)
{
    const std::filesystem::path folder = home.Root() / "recording-bin";
    std::filesystem::create_directories(folder);
    const std::filesystem::path opener = folder / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << OpenedUrlsFile(home).string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    return {"PATH", folder.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")};
}

// Whether the application log under `home` shows `text` within `patience`.
inline bool WaitForLog(
    const TempHome& home, const std::string& text, std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + Patience(patience);
    while (ReadWholeFile(ApplicationLog(home)).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

}  // namespace vel::test
