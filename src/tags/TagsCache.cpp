// Cache files and ages of a tag store: tags.dat, deftags.dat, taggings.dat and the icon files
// img_<id>.png of each store and owner, the ages in the profile section "<name>\<owner>".

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "common/AtomicFile.h"
#include "common/CacheFileFaults.h"
#include "platform/PosixFile.h"
#include "platform/Profile.h"
#include "tags/TagCacheCodec.h"
#include "tags/Tags.h"

namespace korvell::basetags {

namespace {

namespace fs = std::filesystem;

// Larger files are no cache of ours: refused before they are read.
constexpr std::uintmax_t kMaxCacheFileBytes = 0x7FFFFFFE;
// LoadIconCache does not read an icon file above this size; it gives the icon the entry -1.
constexpr std::uintmax_t kMaxIconFileBytes = 1024 * 1024;

fs::path PathOf(const CString& file)
{
    return fs::path(std::wstring(file.GetString()));
}

const wchar_t* AgeValueName(ITags::ECache cache)
{
    switch (cache) {
    case ITags::ECache::Icons:
        return L"CacheAgeIcons";
    case ITags::ECache::Tags:
        return L"CacheAgeTags";
    case ITags::ECache::DefinedTags:
        return L"CacheAgeDefinedTags";
    case ITags::ECache::Taggings:
        return L"CacheAgeTaggings";
    }
    // Reached only by a value outside the enumeration.
    return L"";
}

// Widens one char at a time without decoding UTF-8, so the result matches the name only while the
// name is ASCII.
CString WideName(const char* name)
{
    return CString(std::wstring(name, name + std::char_traits<char>::length(name)).c_str());
}

// The icon id of "img_<id>.png"; 0 for any other name.
ITags::Id IconIdOfFileName(const std::string& name)
{
    constexpr std::string_view prefix = "img_";
    constexpr std::string_view suffix = ".png";
    // "img_.png" has exactly the 8 characters of prefix and suffix and so no id: it ends here.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Ten digits are enough for the largest 32-bit id, and with at most ten digits stoull can
    // neither throw nor overflow.
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long id = std::stoull(digits);
    // 4294967295 is still an id, 4294967296 gives 0. Leading zeros are accepted, so "img_007.png"
    // and "img_7.png" both give 7.
    return id > 0xFFFFFFFFull ? 0 : static_cast<ITags::Id>(id);
}

}  // namespace

CString ITags::GetProfileSection() const
{
    CString section;
    section.Format(L"%s\\%u", WideName(GetName()).GetString(), GetOwnerId());
    return section;
}

// An age of 0 stands for "nothing cached": GetChangedAfterQuery clears the cache of such a kind. A
// profile that is not open gives 0 as well.
int ITags::GetCacheAge(ECache cache) const
{
    if (!CProfile::IsOpen())
        return 0;
    return CProfile::Instance().GetInt(GetProfileSection(), AgeValueName(cache), 0);
}

// Without an open profile the age is dropped silently, and GetCacheAge goes on returning 0.
void ITags::SetCacheAge(ECache cache, int age) const
{
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(GetProfileSection(), AgeValueName(cache), age);
}

bool ITags::GetIconCacheDirectory(CString& folder) const
{
    return CAppPaths::GetIconFolder(folder, WideName(GetName()), GetOwnerId(), true);
}

// Asks for the folder to be made, because saving and clearing go through here. LoadTagCache calls
// CacheFileIn with false instead, so that reading creates nothing.
CString ITags::GetTagCacheFile() const
{
    return CacheFileIn(L"tags.dat", true);
}

CString ITags::GetDefinedTagCacheFile() const
{
    return CacheFileIn(L"deftags.dat", true);
}

CString ITags::GetTaggingCacheFile() const
{
    return CacheFileIn(L"taggings.dat", true);
}

CString ITags::CacheFileIn(const wchar_t* name, bool makeFolder) const
{
    CString folder;
    CAppPaths::GetSubAgencyFolder(folder, WideName(GetName()), GetOwnerId(), makeFolder);
    // The name is appended without a separator, so the folder has to end with one.
    return folder + name;
}

// ---------------------------------------------------------------- reading and writing

bool ITags::ReadCacheFile(const CString& file, ECache cache, std::string& bytes, bool& exists)
{
    // Looked at, opened and read at once; anything but a regular file within the limit is
    // refused unread.
    SRegularFileRead read = ReadRegularFile(PathOf(file), kMaxCacheFileBytes);
    // A missing file is a normal state and no failure: the result is true, exists is false and
    // bytes stays as it was. The age goes to 0 because there is no data behind it any more.
    exists = read.outcome != ERegularFileRead::Missing;
    if (!exists) {
        SetCacheAge(cache, 0);
        return true;
    }
    if (read.outcome != ERegularFileRead::Read) {
        // Only a failed read is logged and reported with its error number. The other refusals,
        // such as a file over the limit, just reset the age and return false.
        if (read.outcome == ERegularFileRead::Unreadable) {
            WriteApplicationLogWithError(L"Tag-Cache kann nicht gelesen werden: " + file, read.errorNumber);
            CCacheFileFaults::Process().Report(read.errorNumber);
        }
        SetCacheAge(cache, 0);
        return false;
    }
    // On success the age stays as it is; whether the bytes can be decoded is for the caller to
    // find out, who resets the age if not.
    bytes = std::move(read.bytes);
    return true;
}

bool ITags::WriteCacheFile(const CString& file, const std::string& bytes)
{
    // The previous file stays whole until the new one is on disk and keeps its name ".bak".
    CAtomicFile::Options options;
    options.keepBackup = true;
    int errorNumber = 0;
    if (CAtomicFile::Write(PathOf(file), bytes, options, errorNumber))
        return true;
    // The age is not touched here, neither on failure nor on success. The callers learn of the
    // failure only from the result.
    WriteApplicationLogWithError(L"Tag-Cache kann nicht geschrieben werden: " + file, errorNumber);
    CCacheFileFaults::Process().Report(errorNumber);
    return false;
}

bool ITags::SaveTagCache(const std::set<Id>& readOnly, const std::map<Id, std::wstring>& tags)
{
    std::string bytes;
    // If the codec refuses the data, nothing is written and the file on disk stays as it was.
    if (!CTagCacheCodec::EncodeTags(readOnly, tags, bytes))
        return false;
    return WriteCacheFile(GetTagCacheFile(), bytes);
}

bool ITags::LoadTagCache(std::set<Id>& readOnly, std::map<Id, std::wstring>& tags)
{
    // Cleared before anything can fail, so a missing or unreadable file leaves both containers
    // empty and not with their old content.
    readOnly.clear();
    tags.clear();
    std::string bytes;
    bool exists = false;
    if (!ReadCacheFile(CacheFileIn(L"tags.dat", false), ECache::Tags, bytes, exists))
        return false;
    if (!exists)
        return true;
    if (CTagCacheCodec::DecodeTags(bytes, readOnly, tags))
        return true;
    // With the age at 0 the next GetChangedAfterQuery deletes the damaged file and sends 0 as the
    // age of the tags.
    WriteApplicationLog(L"Tag (" + WideName(GetName()) + L"): tags.dat ist beschädigt und wird neu geladen.");
    SetCacheAge(ECache::Tags, 0);
    return false;
}

bool ITags::SaveDefinedTagCache(const DefinedTagList& pairs)
{
    return WriteCacheFile(GetDefinedTagCacheFile(), CTagCacheCodec::EncodeDefinedTags(pairs));
}

// The list is not emptied here: without a file it comes back as it was passed in, with the result
// true. LoadFromCache therefore hands in a new list.
bool ITags::LoadDefinedTagCache(DefinedTagList& pairs)
{
    std::string bytes;
    bool exists = false;
    if (!ReadCacheFile(CacheFileIn(L"deftags.dat", false), ECache::DefinedTags, bytes, exists))
        return false;
    if (!exists)
        return true;
    if (CTagCacheCodec::DecodeDefinedTags(bytes, pairs))
        return true;
    WriteApplicationLog(L"Tag (" + WideName(GetName()) + L"): deftags.dat ist beschädigt und wird neu geladen.");
    SetCacheAge(ECache::DefinedTags, 0);
    return false;
}

bool ITags::SaveTaggingCache(const CTaggingIndex& index)
{
    return WriteCacheFile(GetTaggingCacheFile(), index.Write());
}

// The index reads its own format. Without a file it is left untouched, which is why LoadFromCache
// clears it first.
bool ITags::LoadTaggingCache(CTaggingIndex& index)
{
    std::string bytes;
    bool exists = false;
    if (!ReadCacheFile(CacheFileIn(L"taggings.dat", false), ECache::Taggings, bytes, exists))
        return false;
    if (!exists)
        return true;
    if (index.Read(bytes))
        return true;
    WriteApplicationLog(L"Tag (" + WideName(GetName()) + L"): taggings.dat ist beschädigt und wird neu geladen.");
    SetCacheAge(ECache::Taggings, 0);
    return false;
}

void ITags::LoadIconCache(CTagIconList& images, std::map<Id, int>& icons)
{
    // Only read: a folder that is not there holds no icons (and the age says so below).
    CString folderText;
    if (!CAppPaths::GetIconFolder(folderText, WideName(GetName()), GetOwnerId(), false))
        return;
    // A folder that cannot be opened sets the error and gives an empty range; the loop is skipped
    // and the age reset below.
    std::error_code error;
    bool any = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(folderText), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("img_") || !name.ends_with(".png"))
            continue;
        // Set before the id is looked at, so a file such as "img_x.png" also counts as a cached
        // icon for the age.
        any = true;
        const Id icon = IconIdOfFileName(name);
        if (icon == 0)
            continue;
        std::string png;
        int errorNumber = 0;
        std::error_code sizeError;
        // On an error file_size returns the largest possible value, so such a file is not taken as
        // small.
        const bool small = entry.file_size(sizeError) <= kMaxIconFileBytes && !sizeError;
        const int known = icons.contains(icon) ? icons[icon] : -1;
        // The order matters: the size is tested first, so a file that is too large is not read at
        // all. The entry -1 records that the icon id is known but has no usable image.
        if (!small || !CAtomicFile::Read(entry.path(), png, errorNumber) || !CTagIconList::IsIconPng(png)) {
            icons[icon] = -1;
            continue;
        }
        // An icon that is already loaded is replaced in place and keeps its list index, so its
        // entry in the map needs no change.
        if (known >= 0 && images.Replace(known, std::move(png)))
            continue;
        icons[icon] = images.Add(std::move(png));
    }
    // No icon file at all means that a stored age would be wrong: the next query has to ask for
    // the icons from 0.
    if (!any)
        SetCacheAge(ECache::Icons, 0);
}

// ---------------------------------------------------------------- clearing

bool ITags::ClearIconCache()
{
    // GetChangedAfterQuery calls the Clear methods while it holds this mutex, so the mutex has to
    // let the same thread in again.
    std::lock_guard update(m_updateMutex);
    // The age goes first: if the clearing stops halfway, files with age 0 are left, which the next
    // query clears again, and not an age whose files are gone.
    SetCacheAge(ECache::Icons, 0);
    CString folder;
    if (!GetIconCacheDirectory(folder))
        return true;
    std::error_code error;
    // The paths are collected before anything is deleted, because it is unspecified whether a
    // running directory iterator notices removals.
    std::vector<fs::path> doomed;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(folder), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("img_") && name.ends_with(".png"))
            doomed.push_back(entry.path());
    }
    // A file that cannot be removed is passed over and the rest are still tried; the result is
    // true either way.
    for (const fs::path& file : doomed)
        fs::remove(file, error);
    return true;
}

bool ITags::ClearTagCache()
{
    std::lock_guard update(m_updateMutex);
    SetCacheAge(ECache::Tags, 0);
    std::error_code error;
    // The overload with an error code does not throw, and a file that is not there is no error.
    // The tags in memory stay as they are.
    fs::remove(PathOf(GetTagCacheFile()), error);
    return true;
}

bool ITags::ClearDefinedTagCache()
{
    std::lock_guard update(m_updateMutex);
    SetCacheAge(ECache::DefinedTags, 0);
    std::error_code error;
    fs::remove(PathOf(GetDefinedTagCacheFile()), error);
    return true;
}

bool ITags::ClearTaggingCache()
{
    std::lock_guard update(m_updateMutex);
    SetCacheAge(ECache::Taggings, 0);
    std::error_code error;
    fs::remove(PathOf(GetTaggingCacheFile()), error);
    return true;
}

// ---------------------------------------------------------------- loading and ages

void ITags::LoadFromCache()
{
    // The update mutex is taken before m_lock. Code that needs both has to keep this order, or two
    // threads can block each other.
    std::lock_guard update(m_updateMutex);
    CWriteLockGuard guard(m_lock, true);
    LoadIconCache(m_images, m_icons);
    // The results of the loads can be ignored here: a load that fails has already set the age of
    // its kind to 0.
    LoadTagCache(m_readOnly, m_tags);
    DefinedTagList defined;
    LoadDefinedTagCache(defined);
    SetDefinedTags(defined);
    m_taggings.Clear();
    LoadTaggingCache(m_taggings);
}

bool ITags::GetChangedAfterQuery(CString& query)
{
    std::lock_guard update(m_updateMutex);
    query.Empty();
    const CString name = WideName(GetName());
    const std::pair<ECache, const wchar_t*> kinds[] = {{ECache::Icons, L"icons"}, {ECache::Tags, L"tags"},
        {ECache::Taggings, L"taggings"}, {ECache::DefinedTags, L"defined_tags"}};
    for (const auto& [cache, kind] : kinds) {
        const int age = GetCacheAge(cache);
        // Age 0 goes out as "changed after 0". The files are removed first so that no remains of
        // an older state stay beside what comes next.
        if (age == 0) {
            switch (cache) {
            case ECache::Icons:
                ClearIconCache();
                break;
            case ECache::Tags:
                ClearTagCache();
                break;
            case ECache::Taggings:
                ClearTaggingCache();
                break;
            case ECache::DefinedTags:
                ClearDefinedTagCache();
                break;
            }
        }
        // "%%" puts a single percent sign into the text, and %5B and %5D are the URL forms of the
        // square brackets. Name "abc", kind tags and age 17 give
        // "&changed_after%5Babc%5D%5Btags%5D=17". The name itself is inserted without escaping.
        query.AppendFormat(
            L"&changed_after%%5B%s%%5D%%5B%s%%5D=%u", name.GetString(), kind, static_cast<unsigned>(age));
    }
    return true;
}

bool ITags::AddCacheAges(Json::Value& object)
{
    CString query;
    GetChangedAfterQuery(query);  // clears the caches of age 0 as the query does
    Json::Value ages(Json::objectValue);
    ages["icons"] = GetCacheAge(ECache::Icons);
    ages["tags"] = GetCacheAge(ECache::Tags);
    ages["taggings"] = GetCacheAge(ECache::Taggings);
    ages["defined_tags"] = GetCacheAge(ECache::DefinedTags);
    // Stored under the name of the store, so several stores can add their ages to the same object.
    object[GetName()] = ages;
    return true;
}

}  // namespace korvell::basetags
