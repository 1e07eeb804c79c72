#pragma once

// The starter's own URL protocol "KLVelmo:" for the current user: a link of that scheme starts
// the starter with the link as its argument, which installs a pending update and hands the link
// to velmain as a "velmora:" URL.
//
// Two entries make the protocol key, both in the user's own XDG folders:
//   $XDG_DATA_HOME/applications/klvelmo-protocol.desktop
//       a hidden application entry named "KLVelmo" ("URL:KLVelmo Protocol"), the installed icon,
//       whose Exec line is the starter's full path, quoted, and "%u" (the link as one
//       argument, whatever blanks or quotes the path or the link hold), and which declares
//       MimeType=x-scheme-handler/klvelmo;
//   $XDG_CONFIG_HOME/mimeapps.list
//       "x-scheme-handler/klvelmo=klvelmo-protocol.desktop;" in [Default Applications]
// When a desktop entry of the system's packages handles the scheme, nothing is written per user
// and an entry the starter wrote earlier is taken back (SystemDesktopEntries.h).
// Scheme names are case-insensitive, so the one lower-case MIME type serves every spelling of
// the scheme. Each start writes what differs from these (a moved starter, another copy's entry)
// and leaves the rest alone; each file goes through "<name>.part" and a rename, keeping the
// previous one as "<name>.bak".

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CProtocolKey
{
public:
    static constexpr const char* ProtocolName = "KLVelmo";
    static constexpr const char* SchemeMimeType = "x-scheme-handler/klvelmo";
    static constexpr const char* DesktopFileName = "klvelmo-protocol.desktop";

    struct SLocations
    {
        std::filesystem::path starterFile;
        std::filesystem::path applicationsFolder;
        std::filesystem::path mimeAppsList;
        std::vector<std::filesystem::path> systemApplicationsFolders;
    };

    // `starterFile`, the user's and the system's XDG folders.
    static SLocations DefaultLocations(const std::filesystem::path& starterFile);

    explicit CProtocolKey(SLocations locations);

    // True when both entries are in place afterwards, or when the system's entry handles the
    // scheme and no entry of the starter's own is left.
    bool Register() const;

    // The desktop entry for this starter; nothing when its path cannot be written into an Exec
    // line (not UTF-8, or control characters).
    std::optional<std::string> DesktopEntry() const;
    std::filesystem::path DesktopFile() const { return m_locations.applicationsFolder / DesktopFileName; }

private:
    SLocations m_locations;
};
