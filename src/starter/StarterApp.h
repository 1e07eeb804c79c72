#pragma once

// The starter `velmora`: the program the agent starts from a shortcut or through a link of its
// URL protocol "KLVelmo:". It has no window. In one pass it
//   1. registers its protocol key (CProtocolKey; a failure does not stop the start),
//   2. writes its header into the application log (CStarterLog),
//   3. installs an update that velmain downloaded during an earlier run, or finishes one that
//      an interrupted start left (CUpdateInstaller),
//   4. starts velmain from its own folder (which becomes velmain's current folder) with its own
//      arguments, a "KLVelmo://" prefix rewritten to "velmora://", and ends.
// The program is started with an argument vector (posix_spawn, never a shell). velmain running
// already does not stop the start: its update then waits, and the new velmain hands its link
// to the running one. Only a missing velmain stops the start, with a message box.
//
// Message boxes (texts of the string tables in the agent's language, the hotline and the
// download page put in) are shown through SStarterSettings::showMessage.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "starter/ProtocolKey.h"
#include "starter/StarterLog.h"
#include "starter/UpdateInstaller.h"

struct SStarterSettings
{
    // Shown in the message boxes about a broken installation.
    CString hotline = L"+49 000 000000";
    CString downloadPage = L"https://www.korvell.example/download/";
    // A warning box; by default CDesktopMessageBox.
    std::function<void(const CString& text)> showMessage{};
};

class CStarterApp
{
public:
    struct SLocations
    {
        std::filesystem::path starterFile;  // empty when the starter cannot find itself
        CUpdateInstaller::SLocations install;
        CProtocolKey::SLocations protocol;
    };

    // The running starter, its folder and the user's XDG folders.
    static SLocations DefaultLocations();

    explicit CStarterApp(SLocations locations, SStarterSettings settings = {});

    // The whole start with the starter's arguments (without its own name). 0 when velmain was
    // started.
    int Run(const std::vector<std::string>& arguments);

    // Replaces, in this order and each everywhere, "KLVelmo://", "klvelmo://", "klVelmo://" and
    // "KLVELMO://" by "velmora://"; other spellings stay as they are.
    static std::string RewriteProtocolPrefix(std::string commandLine);

    // The file-error cause of an error number, and the English text of a cause 0 to 14 (an
    // empty text for any other).
    static int GetFileExceptionCause(int errorNumber);
    static const wchar_t* GetFileExceptionText(int cause);

private:
    void ReportInstall(const CUpdateInstaller::SResult& result);
    bool StartProgram(const std::vector<std::string>& arguments, int& errorNumber) const;
    void ShowMessage(UINT stringId, const CString& fallback);
    std::filesystem::path Program() const;

    SLocations m_locations;
    SStarterSettings m_settings;
    CStarterLog m_log;
};
