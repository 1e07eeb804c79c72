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
//
// The file and its -wal and -shm companions are private to the user (mode 0600): they hold the
// agent's names and choices. A failed write is passed to the handler set with
// SetWriteFailureHandler, so the program can say what failed and tell the agent.

#include <cstdint>
#include <filesystem>
#include <functional>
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
    // `code`: SQLite's (extended) result code, 0 when the problem lies outside the database.
    explicit CProfileError(const std::string& what, int code = 0)
        : std::runtime_error(what)
        , m_code(code)
    { }

    int Code() const { return m_code; }
    // True when the file itself is unusable (not a database, damaged), false when the moment or
    // the place is to blame (another process keeps it locked, the disk is full, the folder or
    // the file may not be written, memory ran out): such a file is kept as it is.
    bool FileIsUnusable() const;

private:
    int m_code;
};

// How the process's profile was opened (CProfile::Open, OpenFile).
struct SProfileOpening
{
    enum class EOutcome
    {
        Opened,    // the file as it was, or a new one where there was none
        Replaced,  // the file was unusable: it was moved aside and a fresh profile made
        InMemory   // no file could be used: the settings of this run are not kept
    };
    EOutcome outcome = EOutcome::Opened;
    // The profile's file (empty when there is no home folder to put it in).
    std::filesystem::path file;
    // Replaced: where the unusable file was moved; its -wal and -shm lie beside it.
    std::filesystem::path keptAs;
    // Replaced, InMemory: what was wrong.
    std::string problem;
};

// A write that the profile could not make. Handed to the write-failure handler on the thread
// that wrote, after the profile was released, so the handler may use the profile.
struct SProfileWriteFailure
{
    std::filesystem::path file;
    CString section;
    // Empty for the deletion of a section.
    CString name;
    int code = 0;  // SQLite's extended result code
    std::string message;
    // The first failure since the handler was set: the one to tell the agent about.
    bool first = false;

    // For the application log: what was to be written where, and why it failed.
    CString Describe() const;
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
    // no other thread uses Instance().
    //
    // It always leaves a profile open. A file that cannot be opened or fails its integrity check
    // is moved aside under a dated name ("profile.damaged-20240611-093015.sqlite", its -wal and
    // -shm with it) and a fresh profile takes its place. When no file can be used at all (no
    // home folder, a folder that cannot be made, a file that cannot be moved aside, a profile
    // that another process keeps locked, a full disk) the profile lives in memory for this run.
    // Opening() tells which of these happened. Throws CProfileError only when not even a profile
    // in memory can be had.
    static CProfile& Open(std::wstring_view company);
    static CProfile& OpenFile(const std::filesystem::path& file);
    // An empty profile in memory as the process's profile; `problem` says why (Opening()).
    static CProfile& OpenInMemory(const std::string& problem);
    // The profile opened last; throws std::logic_error when none was opened.
    static CProfile& Instance();
    static bool IsOpen();
    static void Close();

    // Called with every write that fails, of any profile, from then on; an empty handler
    // removes it. Setting a handler starts a new run of `first`.
    using WriteFailureHandler = std::function<void(const SProfileWriteFailure&)>;
    static void SetWriteFailureHandler(WriteFailureHandler handler);

    // How this profile was opened; `Opened` for profiles constructed directly.
    const SProfileOpening& Opening() const { return m_opening; }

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
    struct CheckedTag
    { };
    struct InMemoryTag
    { };
    CProfile(const std::filesystem::path& file, ReadOnlyTag);
    // Also checks the database's integrity before using it.
    CProfile(const std::filesystem::path& file, CheckedTag);
    explicit CProfile(InMemoryTag);

    static CProfile& Install(std::unique_ptr<CProfile> profile, SProfileOpening opening);

    void OpenDatabase(const std::filesystem::path& file, int flags);
    void CheckIntegrity();
    void PrepareForWriting();
    // Runs `work` (a write transaction, under the profile's lock) and hands a failure to the
    // write-failure handler once the lock is released.
    template <class Work> bool RunWrite(LPCTSTR section, LPCTSTR name, Work&& work);

    // Closes the connection also when a constructor throws after opening it.
    struct SConnection
    {
        sqlite3* db = nullptr;

        SConnection() = default;
        SConnection(const SConnection&) = delete;
        SConnection& operator=(const SConnection&) = delete;
        ~SConnection() { Close(); }
        void Close();
        operator sqlite3*() const { return db; }  // NOLINT(google-explicit-constructor)
    };

    SConnection m_db;
    mutable std::mutex m_mutex;
    std::filesystem::path m_file;
    SProfileOpening m_opening;

    static std::unique_ptr<CProfile> s_instance;
};
