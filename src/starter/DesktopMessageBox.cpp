#include "starter/DesktopMessageBox.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CodePage.h"

extern char** environ;

namespace {

bool HasDisplay()
{
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

// Runs `arguments` (the first one looked up in PATH) and waits for it. True when the box came
// up: the tool ended by itself with 0 (OK) or 1 (the window was closed); a tool that cannot
// open the display ends otherwise or cannot be started at all.
bool RunAndWait(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

}  // namespace

bool CDesktopMessageBox::Show(const CString& title, const CString& text)
{
    const std::string titleText = WideToUtf8(title.Std());
    const std::string bodyText = WideToUtf8(text.Std());
    std::fprintf(stderr, "%s: %s\n", titleText.c_str(), bodyText.c_str());
    if (!HasDisplay())
        return false;
    const std::vector<std::vector<std::string>> tools = {
        {"zenity", "--warning", "--no-markup", "--title", titleText, "--text", bodyText},
        {"kdialog", "--title", titleText, "--sorry", bodyText},
        {"xmessage", "-center", "-title", titleText, "-buttons", "OK:0", bodyText},
    };
    for (const std::vector<std::string>& tool : tools) {
        if (RunAndWait(tool))
            return true;
    }
    return false;
}
