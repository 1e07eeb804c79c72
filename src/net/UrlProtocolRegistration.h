#pragma once

// Registration of the program as the handler of its URL scheme "velmora:" for the current user,
// so that a link of that scheme in a web page starts velmain with the URL as its argument (the
// single-instance logic then hands it to a running instance).
//
// Two entries make the registration, both in the user's own XDG folders (no administrator):
//   $XDG_DATA_HOME/applications/velmora-protocol.desktop
//       a hidden application entry whose Exec line is the running program, quoted, and "%u",
//       and which declares MimeType=x-scheme-handler/velmora;
//   $XDG_CONFIG_HOME/mimeapps.list
//       "x-scheme-handler/velmora=velmora-protocol.desktop;" in [Default Applications], the file
//       that desktop environments read first for the user's choices
//
// When a desktop entry of the system's packages handles the scheme (SystemDesktopEntries.h), that
// entry is the handler: nothing is written per user, and an entry the program wrote earlier is
// taken back, so it neither overrides the package's nor dangles after its removal.
//
// The check compares both with what this program would write, so a moved program file (or an
// entry written by another copy of the program) counts as not registered and is replaced. The
// registration writes only what differs, each file through "<name>.part" and a rename, keeping
// the previous one as "<name>.bak"; everything else in mimeapps.list stays as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CUrlProtocolRegistration
{
public:
    static constexpr const char* ProtocolName = "Velmora";
    static constexpr const char* SchemeMimeType = "x-scheme-handler/velmora";
    static constexpr const char* DesktopFileName = "velmora-protocol.desktop";

    struct SLocations
    {
        std::filesystem::path programFile;
        std::filesystem::path applicationsFolder;
        std::filesystem::path mimeAppsList;
        // Where the system's desktop entries lie ($XDG_DATA_DIRS/applications).
        std::vector<std::filesystem::path> systemApplicationsFolders;
    };

    // The running program, the user's and the system's XDG folders.
    static SLocations DefaultLocations();

    explicit CUrlProtocolRegistration(SLocations locations);

    bool IsRegistered() const;
    // True when both entries are in place afterwards.
    bool Register() const;

    // The desktop entry this program stands for; nothing when its path cannot be written into
    // an Exec line (not UTF-8, or control characters).
    std::optional<std::string> DesktopEntry() const;
    std::filesystem::path DesktopFile() const { return m_locations.applicationsFolder / DesktopFileName; }

    // One argument of an Exec line as the freedesktop.org desktop-entry rules quote it: in double quotes,
    // with '"', '`', '$' and '\' escaped for the quoting and then every '\' escaped once more for
    // the string value, and '%' doubled so it is no field code.
    static std::string QuoteExecArgument(const std::string& argument);

    // The system's desktop entry that handles the scheme; empty when none does.
    std::filesystem::path SystemHandler() const;
    // Takes back the per-user entries this program wrote (the system's entry handles the scheme).
    bool WithdrawUserEntries() const;

    bool IsDefaultHandler() const;
    bool WriteDefaultHandler() const;

    SLocations m_locations;
};

// The start-up's two calls, on the running program and the user's folders.
bool IsUrlProtocolRegistered();
bool RegisterUrlProtocol();
// The start-up step: registers when the check fails, writing the outcome to the application log;
// leaves the scheme to the system's entry when there is one.
void EnsureUrlProtocolRegistered();
