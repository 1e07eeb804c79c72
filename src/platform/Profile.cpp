#include "platform/Profile.h"

#include <fcntl.h>
#include <locale.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <thread>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/KnownFolders.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::unique_ptr<CProfile> CProfile::s_instance;

namespace {

// Sections are rows of their own, so that a section exists as soon as something was written
// below it, as a registry key does, and its children can be listed without scanning values.
// Keys are the case-folded paths; `name` keeps the spelling of the first write.
constexpr const char* kSchema = R"sql(
  CREATE TABLE IF NOT EXISTS sections(
    key TEXT NOT NULL PRIMARY KEY,
    parent TEXT NOT NULL,
    name TEXT NOT NULL
  ) WITHOUT ROWID;
  CREATE INDEX IF NOT EXISTS sections_by_parent ON sections(parent, key);
  CREATE TABLE IF NOT EXISTS profile_values(
    section TEXT NOT NULL,
    key TEXT NOT NULL,
    name TEXT NOT NULL,
    value,
    PRIMARY KEY(section, key)
  ) WITHOUT ROWID;
  PRAGMA user_version = 1;
)sql";

// How long one write keeps trying while other processes hold the database.
constexpr auto kBusyTimeout = 10s;
constexpr int kBusyTimeoutMilliseconds = 10000;

// Upper-casing with the C.UTF-8 character table, whatever locale the program has set (the login
// switches LC_CTYPE by market). The folded form is stored as the key: changing this function
// would make existing values unreachable.
std::string Fold(std::wstring_view text)
{
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::wstring folded(text);
    for (wchar_t& ch : folded) {
        if (unicode != static_cast<locale_t>(nullptr)) {
            ch = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(ch), unicode));
        } else if (ch >= L'a' && ch <= L'z') {
            ch = static_cast<wchar_t>(ch - L'a' + L'A');
        }
    }
    return WideToUtf8(folded);
}

std::wstring_view View(LPCTSTR text)
{
    return text != nullptr ? std::wstring_view(text) : std::wstring_view();
}

// A section path split into its elements, empty elements dropped.
class SectionPath
{
public:
    explicit SectionPath(LPCTSTR path)
    {
        std::wstring_view rest = View(path);
        while (!rest.empty()) {
            std::size_t separator = rest.find(L'\\');
            std::wstring_view element = rest.substr(0, separator);
            if (!element.empty())
                m_elements.push_back(element);
            rest = separator == std::wstring_view::npos ? std::wstring_view() : rest.substr(separator + 1);
        }
    }

    bool IsTop() const { return m_elements.empty(); }
    std::size_t Depth() const { return m_elements.size(); }
    std::wstring_view Element(std::size_t index) const { return m_elements[index]; }
    // The folded key of the first `depth` elements.
    std::string Key(std::size_t depth) const
    {
        std::string key;
        for (std::size_t index = 0; index < depth; ++index) {
            if (index > 0)
                key += '\\';
            key += Fold(m_elements[index]);
        }
        return key;
    }
    std::string Key() const { return Key(m_elements.size()); }

private:
    std::vector<std::wstring_view> m_elements;
};

class Statement
{
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    bool Valid() const { return m_statement != nullptr; }

    Statement& Bind(int index, const std::string& text)
    {
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, int number)
    {
        sqlite3_bind_int(m_statement, index, number);
        return *this;
    }
    Statement& Bind(int index, std::span<const BYTE> bytes)
    {
        // An empty blob still has to be a blob, not NULL: bind a zero-length blob explicitly.
        sqlite3_bind_zeroblob(m_statement, index, 0);
        if (!bytes.empty()) {
            sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }

    void Reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return Valid() ? sqlite3_step(m_statement) : SQLITE_ERROR; }
    bool Run() { return Step() == SQLITE_DONE; }

    int Type(int column) const { return sqlite3_column_type(m_statement, column); }
    int Int(int column) const { return sqlite3_column_int(m_statement, column); }
    std::string Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                               : std::string();
    }
    std::vector<BYTE> Blob(int column) const
    {
        const auto* bytes = static_cast<const BYTE*>(sqlite3_column_blob(m_statement, column));
        return std::vector<BYTE>(bytes, bytes + sqlite3_column_bytes(m_statement, column));
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

bool Execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool IsBusy(int code)
{
    int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The outcome of a write transaction: SQLITE_OK, or the error that ended it with SQLite's text.
struct TransactionResult
{
    int code = SQLITE_OK;
    std::string message;

    bool Succeeded() const { return code == SQLITE_OK; }
};

// The error the connection reports last; never SQLITE_OK, since the caller saw a failure.
TransactionResult FailureOf(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db);
    return {code != SQLITE_OK ? code : SQLITE_ERROR, sqlite3_errmsg(db)};
}

// Runs `work` (which returns true on success) in its own write transaction. BEGIN IMMEDIATE
// takes the write lock before anything is read, so a transaction never has to be upgraded and
// another writer can only make us wait (the busy timeout), not fail halfway; a wait that still
// ends busy is retried until kBusyTimeout has passed.
template <class Work> TransactionResult WriteTransaction(sqlite3* db, Work&& work)
{
    auto deadline = std::chrono::steady_clock::now() + kBusyTimeout;
    for (;;) {
        TransactionResult failure;
        int begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (begun == SQLITE_OK) {
            if (work() && Execute(db, "COMMIT"))
                return {};
            // Taken before the rollback, which would replace the error.
            failure = FailureOf(db);
            Execute(db, "ROLLBACK");
        } else {
            failure = FailureOf(db);
        }
        if (!IsBusy(failure.code) || std::chrono::steady_clock::now() >= deadline)
            return failure;
        std::this_thread::sleep_for(5ms);
    }
}

bool EnsureSections(sqlite3* db, const SectionPath& path)
{
    Statement insert(db, "INSERT OR IGNORE INTO sections(key, parent, name) VALUES(?1, ?2, ?3)");
    for (std::size_t depth = 1; depth <= path.Depth(); ++depth) {
        insert.Bind(1, path.Key(depth)).Bind(2, path.Key(depth - 1)).Bind(3, WideToUtf8(path.Element(depth - 1)));
        if (!insert.Run())
            return false;
        insert.Reset();
    }
    return true;
}

// The write-failure handler of the process and whether it has been told of a failure yet.
struct WriteFailureReporting
{
    std::mutex mutex;
    std::shared_ptr<const CProfile::WriteFailureHandler> handler;
    bool reported = false;

    static WriteFailureReporting& Get()
    {
        static WriteFailureReporting reporting;
        return reporting;
    }
};

void ReportWriteFailure(const fs::path& file, LPCTSTR section, LPCTSTR name, const TransactionResult& result)
{
    WriteFailureReporting& reporting = WriteFailureReporting::Get();
    SProfileWriteFailure failure{file, CString(View(section)), CString(View(name)), result.code, result.message};
    std::shared_ptr<const CProfile::WriteFailureHandler> handler;
    {
        std::lock_guard lock(reporting.mutex);
        if (!reporting.handler)
            return;
        handler = reporting.handler;
        failure.first = !std::exchange(reporting.reported, true);
    }
    (*handler)(failure);
}

fs::path WithSuffix(fs::path path, const char* suffix)
{
    path += suffix;
    return path;
}

bool Exists(const fs::path& path)
{
    struct stat info
    { };
    return ::lstat(path.c_str(), &info) == 0;
}

// The profile keeps the agent's names and choices: only its owner may read it. The file is
// created here with mode 0600 when missing, since SQLite would create it readable for all and
// gives its -wal and -shm files the mode of the database. Files an older version or another
// tool made readable for others lose those rights.
void MakePrivate(const fs::path& file)
{
    const int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0)
        ::close(created);
    for (const fs::path& path : {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm")}) {
        struct stat info
        { };
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            (info.st_mode & 077) != 0)
            ::chmod(path.c_str(), info.st_mode & 0700);
    }
}

// "profile.damaged-20240611-093015.sqlite" beside "profile.sqlite", numbered on when taken.
fs::path DatedNameFor(const fs::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.stem().string() + ".damaged-" + stamp;
    fs::path candidate = file.parent_path() / (base + file.extension().string());
    for (int number = 2; Exists(candidate) || Exists(WithSuffix(candidate, "-wal")); ++number)
        candidate = file.parent_path() / (base + "-" + std::to_string(number) + file.extension().string());
    return candidate;
}

// Moves `file` with its -wal and -shm aside under a dated name and returns that name. The
// companions go first: a write-ahead log left beside the fresh database would be applied to it.
// The three move as one set: when one cannot be moved, those moved already come back, since a
// write-ahead log parted from its database takes the database's last committed changes with it.
std::optional<fs::path> SetAside(const fs::path& file, std::string& failure)
{
    const fs::path keptAs = DatedNameFor(file);
    std::vector<const char*> moved;
    const auto undo = [&] {
        for (const char* suffix : moved)
            ::rename(WithSuffix(keptAs, suffix).c_str(), WithSuffix(file, suffix).c_str());
    };
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = WithSuffix(file, suffix);
        if (::rename(companion.c_str(), WithSuffix(keptAs, suffix).c_str()) == 0) {
            moved.push_back(suffix);
        } else if (errno != ENOENT) {
            failure = "cannot move " + companion.string() + " aside: " + std::strerror(errno);
            undo();
            return std::nullopt;
        }
    }
    if (::rename(file.c_str(), keptAs.c_str()) != 0) {
        failure = "cannot move " + file.string() + " aside: " + std::strerror(errno);
        undo();
        return std::nullopt;
    }
    return keptAs;
}

}  // namespace

bool CProfileError::FileIsUnusable() const
{
    // Only a damaged content: a file that cannot be opened, read or written now (no rights, a
    // read-only or full disk, a log that waits for a recovery it cannot get) still holds the
    // agent's settings, maybe the last of them only in its -wal, and stays as it is.
    switch (m_code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return true;
    default:
        return false;
    }
}

CString SProfileWriteFailure::Describe() const
{
    CString what;
    if (name.IsEmpty())
        what = section.IsEmpty() ? CString(L"the whole profile") : L"section \"" + section + L"\"";
    else
        what = L"value \"" + (section.IsEmpty() ? name : section + L"\\" + name) + L"\"";
    const CString where = file.empty() ? CString(L"the profile in memory") : CString(Utf8ToWide(file.string()));
    CString text;
    text.Format(L"Profile write failed: %s in %s: %s (SQLite %d)", what, where, Utf8ToWide(message), code);
    return text;
}

void CProfile::SConnection::Close()
{
    sqlite3_close_v2(db);
    db = nullptr;
}

CProfile::CProfile(const fs::path& file)
    : m_file(file)
{
    OpenDatabase(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    PrepareForWriting();
}

CProfile::CProfile(const fs::path& file, ReadOnlyTag)
    : m_file(file)
{
    OpenDatabase(file, SQLITE_OPEN_READONLY);
}

CProfile::CProfile(const fs::path& file, CheckedTag)
    : m_file(file)
{
    OpenDatabase(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    CheckIntegrity();
    PrepareForWriting();
}

CProfile::CProfile(InMemoryTag)
{
    OpenDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    PrepareForWriting();
}

CProfile::~CProfile() = default;

void CProfile::OpenDatabase(const fs::path& file, int flags)
{
    if (sqlite3_open_v2(file.c_str(), &m_db.db, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        const int code = m_db != nullptr ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
        std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory";
        m_db.Close();
        throw CProfileError("cannot open the profile " + file.string() + ": " + message, code);
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMilliseconds);
    sqlite3_extended_result_codes(m_db, 1);
}

void CProfile::CheckIntegrity()
{
    // A damaged file would lose values quietly or fail in the middle of a login; found here,
    // start-up can set it aside before anything reads it. The first problem found is enough.
    Statement check(m_db, "PRAGMA integrity_check(1)");
    if (check.Step() != SQLITE_ROW) {
        const TransactionResult failure = FailureOf(m_db);
        throw CProfileError("cannot read the profile: " + failure.message, failure.code);
    }
    const std::string verdict = check.Text(0);
    if (verdict != "ok")
        throw CProfileError("the profile failed its integrity check: " + verdict, SQLITE_CORRUPT);
}

void CProfile::PrepareForWriting()
{
    // WAL lets readers of other processes go on while one writes. NORMAL synchronisation keeps
    // every commit atomic; a power cut may lose the last moments of settings, never the file.
    auto deadline = std::chrono::steady_clock::now() + kBusyTimeout;
    while (!Execute(m_db, "PRAGMA journal_mode=WAL")) {
        if (!IsBusy(sqlite3_errcode(m_db)) || std::chrono::steady_clock::now() >= deadline) {
            const TransactionResult failure = FailureOf(m_db);
            throw CProfileError("cannot set up the profile: " + failure.message, failure.code);
        }
        std::this_thread::sleep_for(5ms);
    }
    if (!Execute(m_db, "PRAGMA synchronous=NORMAL")) {
        const TransactionResult failure = FailureOf(m_db);
        throw CProfileError("cannot set up the profile: " + failure.message, failure.code);
    }
    const TransactionResult schema = WriteTransaction(m_db, [this] { return Execute(m_db, kSchema); });
    if (!schema.Succeeded())
        throw CProfileError("cannot set up the profile: " + schema.message, schema.code);
}

template <class Work> bool CProfile::RunWrite(LPCTSTR section, LPCTSTR name, Work&& work)
{
    TransactionResult result;
    {
        std::lock_guard lock(m_mutex);
        result = work();
    }
    if (!result.Succeeded())
        ReportWriteFailure(m_file, section, name, result);
    return result.Succeeded();
}

fs::path CProfile::FileFor(std::wstring_view company)
{
    fs::path configHome = KnownFolders::ConfigHome();
    if (configHome.empty())
        return {};
    return configHome / WideToUtf8(company) / WideToUtf8(KnownFolders::kProductName) / "profile.sqlite";
}

CProfile& CProfile::Open(std::wstring_view company)
{
    fs::path file = FileFor(company);
    if (file.empty())
        return OpenInMemory("no home folder for the profile");
    if (!KnownFolders::CreateFolder(file.parent_path()))
        return OpenInMemory("cannot create the profile folder " + file.parent_path().string());
    return OpenFile(file);
}

CProfile& CProfile::OpenFile(const fs::path& file)
{
    SProfileOpening opening;
    opening.file = file;
    const auto inMemory = [&opening]() -> CProfile& {
        opening.outcome = SProfileOpening::EOutcome::InMemory;
        return Install(std::unique_ptr<CProfile>(new CProfile(InMemoryTag{})), std::move(opening));
    };
    MakePrivate(file);
    try {
        return Install(std::unique_ptr<CProfile>(new CProfile(file, CheckedTag{})), std::move(opening));
    } catch (const CProfileError& error) {
        opening.problem = error.what();
        if (!error.FileIsUnusable())
            return inMemory();
    }
    std::string moveFailure;
    std::optional<fs::path> keptAs = SetAside(file, moveFailure);
    if (!keptAs) {
        opening.problem += "; " + moveFailure;
        return inMemory();
    }
    opening.keptAs = std::move(*keptAs);
    MakePrivate(file);
    try {
        opening.outcome = SProfileOpening::EOutcome::Replaced;
        return Install(std::unique_ptr<CProfile>(new CProfile(file, CheckedTag{})), std::move(opening));
    } catch (const CProfileError& error) {
        opening.problem += std::string("; the fresh profile: ") + error.what();
        return inMemory();
    }
}

CProfile& CProfile::OpenInMemory(const std::string& problem)
{
    SProfileOpening opening;
    opening.outcome = SProfileOpening::EOutcome::InMemory;
    opening.problem = problem;
    return Install(std::unique_ptr<CProfile>(new CProfile(InMemoryTag{})), std::move(opening));
}

CProfile& CProfile::Install(std::unique_ptr<CProfile> profile, SProfileOpening opening)
{
    profile->m_opening = std::move(opening);
    s_instance = std::move(profile);
    return *s_instance;
}

void CProfile::SetWriteFailureHandler(WriteFailureHandler handler)
{
    WriteFailureReporting& reporting = WriteFailureReporting::Get();
    std::lock_guard lock(reporting.mutex);
    reporting.handler = handler ? std::make_shared<const WriteFailureHandler>(std::move(handler)) : nullptr;
    reporting.reported = false;
}

CProfile& CProfile::Instance()
{
    if (!s_instance)
        throw std::logic_error("the profile is used before CProfile::Open");
    return *s_instance;
}

bool CProfile::IsOpen()
{
    return s_instance != nullptr;
}

void CProfile::Close()
{
    s_instance.reset();
}

bool CProfile::CompanyHasSection(std::wstring_view company, LPCTSTR section)
{
    fs::path file = FileFor(company);
    std::error_code error;
    if (file.empty() || !fs::is_regular_file(file, error))
        return false;
    try {
        return CProfile(file, ReadOnlyTag{}).SectionExists(section);
    } catch (const CProfileError&) {
        return false;
    }
}

CString CProfile::GetString(LPCTSTR section, LPCTSTR name, LPCTSTR defaultValue) const
{
    std::lock_guard lock(m_mutex);
    Statement read(m_db, "SELECT value FROM profile_values WHERE section = ?1 AND key = ?2");
    read.Bind(1, SectionPath(section).Key()).Bind(2, Fold(View(name)));
    if (read.Step() == SQLITE_ROW) {
        switch (read.Type(0)) {
        case SQLITE_TEXT:
            return CString(Utf8ToWide(read.Text(0)));
        case SQLITE_INTEGER:
            return CString(std::to_wstring(read.Int(0)));
        default:
            break;
        }
    }
    return CString(View(defaultValue));
}

int CProfile::GetInt(LPCTSTR section, LPCTSTR name, int defaultValue) const
{
    std::lock_guard lock(m_mutex);
    Statement read(m_db, "SELECT value FROM profile_values WHERE section = ?1 AND key = ?2");
    read.Bind(1, SectionPath(section).Key()).Bind(2, Fold(View(name)));
    if (read.Step() != SQLITE_ROW)
        return defaultValue;
    if (read.Type(0) == SQLITE_INTEGER)
        return read.Int(0);
    if (read.Type(0) != SQLITE_TEXT)
        return defaultValue;
    std::string text = read.Text(0);
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty();
    return whole ? number : defaultValue;
}

std::optional<std::vector<BYTE>> CProfile::GetBinary(LPCTSTR section, LPCTSTR name) const
{
    std::lock_guard lock(m_mutex);
    Statement read(m_db, "SELECT value FROM profile_values WHERE section = ?1 AND key = ?2");
    read.Bind(1, SectionPath(section).Key()).Bind(2, Fold(View(name)));
    if (read.Step() != SQLITE_ROW || read.Type(0) != SQLITE_BLOB)
        return std::nullopt;
    return read.Blob(0);
}

namespace {

template <class BindValue>
TransactionResult WriteValue(sqlite3* db, LPCTSTR section, LPCTSTR name, BindValue&& bindValue)
{
    SectionPath path(section);
    return WriteTransaction(db, [&] {
        if (!EnsureSections(db, path))
            return false;
        Statement write(db,
            "INSERT INTO profile_values(section, key, name, value) VALUES(?1, ?2, ?3, ?4) "
            "ON CONFLICT(section, key) DO UPDATE SET value = excluded.value");
        write.Bind(1, path.Key()).Bind(2, Fold(View(name))).Bind(3, WideToUtf8(View(name)));
        bindValue(write, 4);
        return write.Run();
    });
}

}  // namespace

bool CProfile::WriteString(LPCTSTR section, LPCTSTR name, LPCTSTR value)
{
    std::string text = WideToUtf8(View(value));
    return RunWrite(section, name,
        [&] { return WriteValue(m_db, section, name, [&](Statement& write, int index) { write.Bind(index, text); }); });
}

bool CProfile::WriteInt(LPCTSTR section, LPCTSTR name, int value)
{
    return RunWrite(section, name, [&] {
        return WriteValue(m_db, section, name, [&](Statement& write, int index) { write.Bind(index, value); });
    });
}

bool CProfile::WriteBinary(LPCTSTR section, LPCTSTR name, std::span<const BYTE> value)
{
    return RunWrite(section, name, [&] {
        return WriteValue(m_db, section, name, [&](Statement& write, int index) { write.Bind(index, value); });
    });
}

bool CProfile::ValueExists(LPCTSTR section, LPCTSTR name) const
{
    std::lock_guard lock(m_mutex);
    Statement read(m_db, "SELECT 1 FROM profile_values WHERE section = ?1 AND key = ?2");
    read.Bind(1, SectionPath(section).Key()).Bind(2, Fold(View(name)));
    return read.Step() == SQLITE_ROW;
}

bool CProfile::DeleteValue(LPCTSTR section, LPCTSTR name)
{
    std::string sectionKey = SectionPath(section).Key();
    std::string valueKey = Fold(View(name));
    bool removed = false;
    bool written = RunWrite(section, name, [&] {
        return WriteTransaction(m_db, [&] {
            Statement remove(m_db, "DELETE FROM profile_values WHERE section = ?1 AND key = ?2");
            remove.Bind(1, sectionKey).Bind(2, valueKey);
            if (!remove.Run())
                return false;
            removed = sqlite3_changes(m_db) > 0;
            return true;
        });
    });
    return written && removed;
}

bool CProfile::DeleteSection(LPCTSTR section)
{
    SectionPath path(section);
    if (path.IsTop()) {
        return RunWrite(section, nullptr, [this] {
            return WriteTransaction(m_db, [this] {
                return Execute(m_db, "DELETE FROM profile_values") && Execute(m_db, "DELETE FROM sections");
            });
        });
    }
    // The folded keys of everything below `key` start with `key\`; as UTF-8 compares bytewise,
    // they lie between "key\" and "key]" (']' follows '\' in ASCII).
    std::string key = path.Key();
    std::string below = key + '\\';
    std::string beyond = key + ']';
    bool existed = false;
    bool written = RunWrite(section, nullptr, [&] {
        return WriteTransaction(m_db, [&] {
            Statement sections(m_db, "DELETE FROM sections WHERE key = ?1 OR (key >= ?2 AND key < ?3)");
            sections.Bind(1, key).Bind(2, below).Bind(3, beyond);
            if (!sections.Run())
                return false;
            existed = sqlite3_changes(m_db) > 0;
            Statement values(m_db, "DELETE FROM profile_values WHERE section = ?1 OR (section >= ?2 AND section < ?3)");
            values.Bind(1, key).Bind(2, below).Bind(3, beyond);
            return values.Run();
        });
    });
    return written && existed;
}

bool CProfile::SectionExists(LPCTSTR section) const
{
    SectionPath path(section);
    if (path.IsTop())
        return true;
    std::lock_guard lock(m_mutex);
    Statement read(m_db, "SELECT 1 FROM sections WHERE key = ?1");
    read.Bind(1, path.Key());
    return read.Step() == SQLITE_ROW;
}

std::vector<CString> CProfile::EnumSubSections(LPCTSTR section) const
{
    std::lock_guard lock(m_mutex);
    Statement read(m_db, "SELECT name FROM sections WHERE parent = ?1 ORDER BY key");
    read.Bind(1, SectionPath(section).Key());
    std::vector<CString> names;
    while (read.Step() == SQLITE_ROW)
        names.emplace_back(Utf8ToWide(read.Text(0)));
    return names;
}

std::vector<CString> CProfile::EnumValues(LPCTSTR section) const
{
    std::lock_guard lock(m_mutex);
    Statement read(m_db, "SELECT name FROM profile_values WHERE section = ?1 ORDER BY key");
    read.Bind(1, SectionPath(section).Key());
    std::vector<CString> names;
    while (read.Step() == SQLITE_ROW)
        names.emplace_back(Utf8ToWide(read.Text(0)));
    return names;
}
