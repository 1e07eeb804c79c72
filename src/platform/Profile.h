#pragma once

// The application's profile: the settings the program keeps per user between runs, organised
// like the registry key it replaces. A profile holds sections; a section holds named values and
// further sections. Section paths nest with a backslash ("USERS\jan\GGC_maske\3", "UI\popup");
// the empty path "" is the profile's top level (e.g. the value "Hotline"). Section and value
// names compare without regard to case (Unicode simple case folding, "Jürgen" = "JÜRGEN"), and
// keep the spelling they were first written with.
//
// Storage: one SQLite database per user, $XDG_CONFIG_HOME/<company>/Velmora/profile.sqlite. Every
// write is its own transaction, so a value is either written whole or not at all, and several
// processes (a second instance, the starter) may read and write the same profile at once
// without losing each other's values (write-ahead log, busy waiting, retries).
//
// Value types and how they read back:
//   text   (WriteString)  GetString gives it; GetInt gives its number when the whole text is a
//                         decimal integer in the range of int ("-12" reads as -12; " 7", "+7"
//                         and "0x10" give the default), else the default.
//   number (WriteInt)     GetInt gives it; GetString gives its decimal text.
//   bytes  (WriteBinary)  only GetBinary gives them; GetString and GetInt give the default.
// A value read with the type it was written with always comes back unchanged.
//
// Writing a value creates its section and every section above it. Reading never creates
// anything. Empty elements of a path are dropped ("\UI\\popup\" is "UI\popup"). Every
// operation is safe from any thread; a failed write returns false and leaves the profile as it was.
//
// Opening: start-up calls CProfile::Open(company) once; CProfile::Instance() then gives the
// profile everywhere. Tests construct their own CProfile on a file of their choice.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct sqlite3;

// Thrown when the profile's database cannot be opened or set up.
class CProfileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CProfile
{
public:
    // Opens (creating when missing) the profile database at `file`; its folder must exist.
    explicit CProfile(const std::filesystem::path& file);
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;
    ~CProfile();

    // The file of `company`'s profile: $XDG_CONFIG_HOME/<company>/Velmora/profile.sqlite.
    static std::filesystem::path FileFor(std::wstring_view company);

    // Opens `company`'s profile as the process's profile (creating the folder with mode 0700 and
    // the database when missing) and returns it; replaces a profile opened before. Call it while
    // no other thread uses Instance(). Throws CProfileError.
    static CProfile& Open(std::wstring_view company);
    static CProfile& OpenFile(const std::filesystem::path& file);
    // The profile opened last; throws std::logic_error when none was opened.
    static CProfile& Instance();
    static bool IsOpen();
    static void Close();

    // Whether `company` already has a profile with the section `section`; creates nothing. The
    // start-up uses it to find out which company name the user's settings were kept under.
    static bool CompanyHasSection(std::wstring_view company, LPCTSTR section);

    CString GetString(LPCTSTR section, LPCTSTR name, LPCTSTR defaultValue = L"") const;
    int GetInt(LPCTSTR section, LPCTSTR name, int defaultValue) const;
    std::optional<std::vector<BYTE>> GetBinary(LPCTSTR section, LPCTSTR name) const;

    // A null value writes an empty text; removing a value is DeleteValue's job.
    bool WriteString(LPCTSTR section, LPCTSTR name, LPCTSTR value);
    bool WriteInt(LPCTSTR section, LPCTSTR name, int value);
    bool WriteBinary(LPCTSTR section, LPCTSTR name, std::span<const BYTE> value);

    bool ValueExists(LPCTSTR section, LPCTSTR name) const;
    // True when something was removed.
    bool DeleteValue(LPCTSTR section, LPCTSTR name);
    // Removes the section with its values and every section below it ("" empties the profile).
    bool DeleteSection(LPCTSTR section);

    bool SectionExists(LPCTSTR section) const;
    // The names of the sections directly below `section`, in the spelling they were created with,
    // sorted without regard to case.
    std::vector<CString> EnumSubSections(LPCTSTR section) const;
    // The names of the values directly in `section`, sorted likewise.
    std::vector<CString> EnumValues(LPCTSTR section) const;

private:
    struct ReadOnlyTag
    { };
    CProfile(const std::filesystem::path& file, ReadOnlyTag);

    void OpenDatabase(const std::filesystem::path& file, int flags);
    void PrepareForWriting();

    sqlite3* m_db = nullptr;
    mutable std::mutex m_mutex;

    static std::unique_ptr<CProfile> s_instance;
};
