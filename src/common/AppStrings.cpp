#include "common/AppStrings.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "common/ApplicationLog.h"
#include "common/StringTable.h"
#include "platform/KnownFolders.h"

namespace {

constexpr std::array<const wchar_t*, 5> kFileCodes = {L"de", L"en", L"fr", L"pl", L"nl"};
constexpr const wchar_t* kProductName = L"Velmora";
constexpr const wchar_t* kSiblingName = L"Orvado";
constexpr const wchar_t* kNamePlaceholder = L"%APPLICATIONNAME%";

std::atomic<AppLanguage> g_language{AppLanguage::German};
std::atomic<bool> g_orvadoEdition{false};
std::atomic<bool> g_orvadoMarket{false};

std::filesystem::path ProgramStringFolder()
{
    return KnownFolders::ResourceFolder() / "strings";
}

// Tables are shared read-only once loaded, so lookups need the lock only to fetch the table.
struct TableCache
{
    std::mutex mutex;
    std::filesystem::path folder = ProgramStringFolder();
    std::array<std::shared_ptr<const CStringTable>, kFileCodes.size()> tables;
    // The texts found missing so far, so that a caller asking again and again (a list filled in
    // a loop, a status line) leaves one line in the log and not thousands.
    std::set<std::pair<AppLanguage, UINT>> reportedMissing;
};

TableCache& Cache()
{
    static TableCache cache;
    return cache;
}

std::shared_ptr<const CStringTable> TableOf(AppLanguage language)
{
    TableCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    auto& table = cache.tables.at(static_cast<std::size_t>(language));
    if (!table) {
        auto loaded = std::make_shared<CStringTable>();
        // An unreadable table stays empty: every text of that language is then missing, which
        // the callers handle as they handle any missing text.
        loaded->LoadFromFile(cache.folder / (std::wstring(AppLanguageFileCode(language)) + L".txt"));
        table = std::move(loaded);
    }
    return table;
}

// True the first time `id` is found missing from `language`'s table.
bool FirstTimeMissing(AppLanguage language, UINT id)
{
    TableCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    return cache.reportedMissing.emplace(language, id).second;
}

void ReportMissingText(AppLanguage language, UINT id)
{
    if (!FirstTimeMissing(language, id))
        return;
    CString text;
    text.Format(L"Text %u fehlt in der Stringtabelle %s.txt", id, AppLanguageFileCode(language));
    CApplicationLog::Instance().Write(text);
}

}  // namespace

const wchar_t* AppLanguageFileCode(AppLanguage language)
{
    return kFileCodes.at(static_cast<std::size_t>(language));
}

void SetAppLanguage(AppLanguage language)
{
    g_language = language;
}

AppLanguage GetAppLanguage()
{
    return g_language;
}

void SetOrvadoEdition(bool orvado)
{
    g_orvadoEdition = orvado;
}

bool IsOrvadoEdition()
{
    return g_orvadoEdition;
}

void SetOrvadoMarket(bool orvado)
{
    g_orvadoMarket = orvado;
}

bool IsOrvadoName()
{
    return g_orvadoEdition || g_orvadoMarket;
}

void SetAppStringFolder(const std::filesystem::path& folder)
{
    TableCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.folder = folder;
    cache.tables = {};
    cache.reportedMissing.clear();
}

std::filesystem::path GetAppStringFolder()
{
    TableCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    return cache.folder;
}

bool LoadAppString(CString& out, UINT id)
{
    return LoadAppStringFrom(out, GetAppLanguage(), id);
}

bool LoadAppStringFrom(CString& out, AppLanguage module, UINT id)
{
    std::optional<CString> text = TableOf(module)->Find(id);
    if (!text) {
        out.Empty();
        ReportMissingText(module, id);
        return false;
    }
    out = std::move(*text);
    ReplaceApplicationName(out);
    return true;
}

void ReplaceApplicationName(CString& text)
{
    if (IsOrvadoName()) {
        text.Replace(kProductName, kSiblingName);
        text.Replace(kNamePlaceholder, kSiblingName);
    } else {
        text.Replace(kNamePlaceholder, kProductName);
    }
}

CString LoadAppText(UINT id)
{
    CString text;
    LoadAppString(text, id);
    return text;
}

CString ApplicationNameText()
{
    CString name(L"%APPLICATIONNAME%");
    ReplaceApplicationName(name);
    return name;
}
