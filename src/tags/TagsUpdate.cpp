// Server updates of a tag store: the parts "tags", "icons", "defined_tags" and "taggings" of an
// update object, each merged into its cache file, stored with its age and then swapped into
// the live store; and the answer to the upload of locally edited defined tags.

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/CacheFileFaults.h"
#include "common/ApplicationLog.h"
#include "net/Base64.h"
#include "platform/CodePage.h"
#include "tags/Tags.h"

namespace korvell::basetags {

namespace {

namespace fs = std::filesystem;

// A JSON integer within a signed 32-bit int; reals, texts and larger numbers are refused.
bool ReadInt(const Json::Value& value, int& out)
{
    // isInt() alone would also accept a real with a whole value such as 5.0, so the stored type is
    // checked first.
    if ((value.type() != Json::intValue && value.type() != Json::uintValue) || !value.isInt())
        return false;
    out = value.asInt();
    return true;
}

// The range is that of ReadInt, so 3000000000 is refused; out is written only on success.
bool ReadId(const Json::Value& value, ITags::Id& out)
{
    int number = 0;
    if (!ReadInt(value, number))
        return false;
    out = static_cast<ITags::Id>(number);
    return true;
}

// A member name that carries an id: decimal digits of a 32-bit number.
bool ReadIdName(const std::string& name, ITags::Id& out)
{
    // With at most ten characters, all digits, std::stoull can neither throw nor overflow, since
    // 9999999999 fits into 64 bits.
    if (name.empty() || name.size() > 10 || name.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long id = std::stoull(name);
    // Ten digits still reach past 32 bits: 4294967295 passes, 4294967296 is refused. Leading zeros
    // are accepted, so "007" and "7" give the same id.
    if (id > 0xFFFFFFFFull)
        return false;
    out = static_cast<ITags::Id>(id);
    return true;
}

// Reading a missing member of a const Json::Value yields null, so an absent list counts as null
// here, and a loop over null runs zero times.
bool IsArrayOrNull(const Json::Value& value)
{
    return value.isArray() || value.isNull();
}

// "last_change" (integer), optionally "full_update" (boolean) and "data" (array or null).
bool ReadEnvelope(const Json::Value& part, bool needsFull, bool needsData, int& age, bool& full)
{
    // The object test has to come first, because jsoncpp raises an error when a member is read by
    // name from a text, number or array.
    if (!part.isObject() || !ReadInt(part["last_change"], age))
        return false;
    full = false;
    if (needsFull) {
        if (!part["full_update"].isBool())
            return false;
        full = part["full_update"].asBool();
    }
    // Taggings carry "add" and "del" instead of "data", so their caller passes needsData as false
    // and checks both lists itself.
    return !needsData || IsArrayOrNull(part["data"]);
}

CString WideName(const char* name)
{
    return CString(Utf8ToWide(name).c_str());
}

}  // namespace

void ITags::LogRefusedPart(const char* part, const char* reason) const
{
    CString line;
    // The temporary wide strings live until the end of this statement, so the pointers handed to
    // Format stay valid during the call.
    line.Format(L"Tag (%s): Aktualisierung \"%s\" verworfen (%s), Cache unverändert.", WideName(GetName()).GetString(),
        WideName(part).GetString(), WideName(reason).GetString());
    WriteApplicationLog(line);
}

// Reads and clears the flag in one step under the update mutex, so a demand for a new request is
// handed out once. The call waits while an update is being merged and written.
bool ITags::TakeNeedsUpdate()
{
    std::lock_guard update(m_updateMutex);
    return std::exchange(m_needsUpdate, false);
}

// Applies the parts without an owner check. The mutex stays held over all parts and is locked
// again on the same thread by the merge and store methods, so it has to be recursive.
bool ITags::ApplyServerUpdate(const Json::Value& update, std::wstring& log)
{
    std::lock_guard lock(m_updateMutex);
    return ApplyUpdateParts(update, log, false);
}

// Tolerates a change of owner between query and answer: ApplyUpdateParts then still takes parts
// marked as full, and the defined tags.
bool ITags::ApplyServerUpdateFor(Id queriedOwner, const Json::Value& update, std::wstring& log)
{
    std::lock_guard lock(m_updateMutex);
    return ApplyUpdateParts(update, log, queriedOwner != GetOwnerId());
}

// Stricter than ApplyServerUpdateFor: if the owner has changed, even full parts are dropped, and
// the flag set here makes the next TakeNeedsUpdate return true.
bool ITags::ApplyPeriodicUpdateFor(Id queriedOwner, const Json::Value& update, std::wstring& log)
{
    std::lock_guard lock(m_updateMutex);
    if (queriedOwner == GetOwnerId())
        return ApplyUpdateParts(update, log, false);
    m_needsUpdate = true;
    CString line;
    line.Format(L"Tag (%s): Antwort für Besitzer %u verworfen (jetzt %u), Cache unverändert.",
        WideName(GetName()).GetString(), static_cast<unsigned>(queriedOwner), static_cast<unsigned>(GetOwnerId()));
    WriteApplicationLog(line);
    return false;
}

// Expects the caller to hold m_updateMutex. The parts are independent: one that is refused or
// cannot be saved does not stop the following ones, and the result is true all the same.
bool ITags::ApplyUpdateParts(const Json::Value& update, std::wstring& log, bool ownerChanged)
{
    std::wstring text = L"Tag (" + Utf8ToWide(GetName()) + L") Settings: \n";
    const auto part = [&update](const char* name) -> const Json::Value* {
        // isMember is valid only on an object or null, so the type of the update is tested first.
        // A member that is not an object is treated like a missing one.
        if (!update.isObject() || !update.isMember(name) || !update[name].isObject())
            return nullptr;
        return &update[name];
    };
    // Changes against another owner's ages must not reach this owner's caches; whole parts may.
    const auto usable = [&](const Json::Value& value, const char* name) {
        if (!ownerChanged || (value["full_update"].isBool() && value["full_update"].asBool()))
            return true;
        m_needsUpdate = true;
        LogRefusedPart(name, "Besitzer gewechselt");
        return false;
    };
    // The log receives the whole text gathered so far, replacing its old content. If no part is
    // missing, the caller's log stays as it was.
    const auto missing = [&](const wchar_t* message) {
        text += message;
        log = text;
    };

    if (const Json::Value* tags = part("tags")) {
        if (usable(*tags, "tags"))
            ApplyTagsUpdate(*tags);
    } else {
        missing(L"No tag updates found.");
    }
    if (const Json::Value* icons = part("icons")) {
        // Listeners hear of new icons only after StoreIcons has succeeded, and they are called
        // while m_updateMutex is still held.
        if (usable(*icons, "icons") && ApplyIconsUpdate(*icons))
            NotifyListeners(0, IconsChanged);
    } else {
        missing(L"No icon updates found.");
    }
    // No owner check here: this part has no "full_update", and its list replaces the stored one
    // instead of being merged with it, so no older state is needed.
    if (const Json::Value* defined = part("defined_tags"))
        ApplyDefinedTagsUpdate(*defined);
    else
        missing(L"No defined tag updates found.");
    if (const Json::Value* taggings = part("taggings")) {
        if (usable(*taggings, "taggings"))
            ApplyTaggingsUpdate(*taggings);
    } else {
        missing(L"No tagging updates found.");
    }
    return true;
}

// ---------------------------------------------------------------- tags

bool ITags::ApplyTagsUpdate(const Json::Value& part)
{
    int age = 0;
    bool full = false;
    if (!ReadEnvelope(part, true, true, age, full)) {
        LogRefusedPart("tags", "Rahmen");
        return false;
    }
    // The entries are first collected in local containers, so one bad entry refuses the whole part
    // before the cache file, its age or the live store is touched.
    std::set<Id> readOnly;
    std::set<Id> deleted;
    std::map<Id, std::wstring> changed;
    for (const Json::Value& entry : part["data"]) {
        Id id = 0;
        // The object test guards the member reads after it. "readonly" must be a boolean even in
        // an entry whose null text deletes the tag.
        if (!entry.isObject() || !ReadId(entry["id"], id) || !entry["readonly"].isBool() ||
            !(entry["text"].isString() || entry["text"].isNull())) {
            LogRefusedPart("tags", "Eintrag");
            return false;
        }
        // Of a text and a null for one id, the later entry holds.
        if (entry["text"].isNull()) {
            deleted.insert(id);
            changed.erase(id);
            readOnly.erase(id);
            continue;
        }
        // For one id, "A", null, "B" ends as "B", and "A", null ends as a deletion. "A", "B"
        // without a null between them refuses the part, because the id is then still in changed.
        deleted.erase(id);
        const std::string utf8 = entry["text"].asString();
        if (!IsValidUtf8(utf8) || changed.contains(id)) {
            LogRefusedPart("tags", "Text");
            return false;
        }
        if (entry["readonly"].asBool())
            readOnly.insert(id);
        changed[id] = Utf8ToWide(utf8);
    }
    return MergeTags(readOnly, deleted, changed, age, full);
}

// Merges into the content of the cache file, not into the live m_tags, which may also hold
// temporary tags. The order is file, age, live store, so the live tags change only after the file
// has been written.
bool ITags::MergeTags(const std::set<Id>& readOnly, const std::set<Id>& deleted,
    const std::map<Id, std::wstring>& changed, int age, bool fullUpdate)
{
    std::lock_guard lock(m_updateMutex);
    // A full update starts from nothing: the old file stays in place until the new one is whole.
    std::set<Id> mergedReadOnly;
    std::map<Id, std::wstring> merged;
    // Changes make sense only on top of the stored state, so a cache that cannot be loaded ends
    // the merge with file, age and live store unchanged.
    if (!fullUpdate && !LoadTagCache(mergedReadOnly, merged))
        return false;
    mergedReadOnly.insert(readOnly.begin(), readOnly.end());
    // Example: a file with 1 "A" and 2 "B", deletion of 1 and changes 2 "C" and 3 "D" give 2 "C"
    // and 3 "D".
    for (const Id id : deleted) {
        merged.erase(id);
        mergedReadOnly.erase(id);
    }
    for (const auto& [id, text] : changed)
        merged[id] = text;
    // Until the new file and its age are both stored, the cache claims nothing.
    SetCacheAge(ECache::Tags, 0);
    // Saved before the temporary tags are added below, so those do not get into the file. On
    // failure the age stays 0 and the live store keeps its old tags.
    if (!SaveTagCache(mergedReadOnly, merged))
        return false;
    SetCacheAge(ECache::Tags, age);

    // Taken only now, so that readers of the live store do not wait for the file work above.
    CWriteLockGuard guard(m_lock, true);
    // Tags made by unsaved local edits stay until they are saved or discarded.
    for (const Id temporary : m_temporaryTags) {
        // try_emplace leaves an existing entry alone: if the server's data already has this id,
        // the server's text wins over the local one.
        if (const auto kept = m_tags.find(temporary); kept != m_tags.end())
            merged.try_emplace(temporary, kept->second);
    }
    // The guard was declared after the merged containers and so is destroyed before them: the old
    // content swapped into them is freed once the lock is released.
    m_readOnly.swap(mergedReadOnly);
    m_tags.swap(merged);
    return true;
}

// ---------------------------------------------------------------- icons

bool ITags::ApplyIconsUpdate(const Json::Value& part)
{
    int age = 0;
    bool full = false;
    if (!ReadEnvelope(part, true, true, age, full)) {
        LogRefusedPart("icons", "Rahmen");
        return false;
    }
    std::set<Id> deleted;
    std::map<Id, std::string> icons;
    for (const Json::Value& entry : part["data"]) {
        Id id = 0;
        if (!entry.isObject() || !ReadId(entry["id"], id) || !(entry["icon"].isString() || entry["icon"].isNull())) {
            LogRefusedPart("icons", "Eintrag");
            return false;
        }
        if (entry["icon"].isNull()) {
            deleted.insert(id);
            continue;
        }
        std::string png;
        // A second picture for the same id refuses the part, as does text that cannot be decoded.
        if (!Base64Decode(entry["icon"].asString(), png) || icons.contains(id)) {
            LogRefusedPart("icons", "Bild");
            return false;
        }
        icons[id] = std::move(png);
    }
    // Clearing and storing happen under one hold of the mutex, so no other update can get in
    // between. StoreIcons locks it again.
    std::lock_guard lock(m_updateMutex);
    // The old icons are cleared only after all entries have been decoded, so a refused full part
    // leaves them in place.
    if (full)
        ClearIconCache();
    return StoreIcons(deleted, icons, age);
}

// Puts an image into the live store and ignores data that is not a PNG. A known icon keeps its
// index in m_images if Replace succeeds; otherwise the image is added and the icon gets the new
// index.
void ITags::PutIconImage(Id icon, std::string png)
{
    if (!CTagIconList::IsIconPng(png))
        return;
    CWriteLockGuard guard(m_lock, true);
    const auto entry = m_icons.find(icon);
    // A negative index refers to no image to replace. The data is not moved into Replace, because
    // Add still needs it if Replace fails.
    if (entry != m_icons.end() && entry->second >= 0 && m_images.Replace(entry->second, png))
        return;
    m_icons[icon] = m_images.Add(std::move(png));
}

// Unlike tags and taggings, icons are one file each, so they are written and made live one by one
// instead of being swapped in together.
bool ITags::StoreIcons(const std::set<Id>& deleted, const std::map<Id, std::string>& icons, int age)
{
    std::lock_guard lock(m_updateMutex);
    CString folder;
    if (!GetIconCacheDirectory(folder))
        return false;
    const fs::path base(std::wstring(folder.GetString()));
    // The age is 0 while files are changing, so an interrupted run does not claim to be current.
    // With nothing to write or delete, the new age is simply stored.
    if (!icons.empty() || !deleted.empty())
        SetCacheAge(ECache::Icons, 0);
    for (const auto& [icon, png] : icons) {
        const fs::path file = base / ("img_" + std::to_string(icon) + ".png");
        CAtomicFile::Options options;
        options.keepBackup = false;
        int errorNumber = 0;
        // A failed write ends the method: icons handled before it stay written and live, no
        // deletion is carried out and the age remains 0.
        if (!CAtomicFile::Write(file, png, options, errorNumber)) {
            const CString name(file.wstring().c_str());
            WriteApplicationLogWithError(L"Tag-Symbol kann nicht geschrieben werden: " + name, errorNumber);
            CCacheFileFaults::Process().Report(errorNumber);
            return false;
        }
        PutIconImage(icon, png);
    }
    SetCacheAge(ECache::Icons, age);
    for (const Id icon : deleted) {
        std::error_code error;
        // The overload with an error code does not throw, and a file that is already gone is no
        // error. The icon leaves the live store whatever the result.
        fs::remove(base / ("img_" + std::to_string(icon) + ".png"), error);
        CWriteLockGuard guard(m_lock, true);
        m_icons.erase(icon);
    }
    return true;
}

// ---------------------------------------------------------------- defined tags

bool ITags::ApplyDefinedTagsUpdate(const Json::Value& part)
{
    int age = 0;
    bool full = false;
    if (!ReadEnvelope(part, false, true, age, full)) {
        LogRefusedPart("defined_tags", "Rahmen");
        return false;
    }
    // Null means no change: file, age and live list stay as they are. An empty array, in contrast,
    // is stored as an empty list.
    if (part["data"].isNull())
        return true;
    DefinedTagList pairs;
    std::set<Id> seen;
    for (const Json::Value& entry : part["data"]) {
        Id tag = 0;
        Id icon = 0;
        // The insertion into seen comes last, when tag has been read. A tag named twice refuses
        // the part, while pairs keeps the order of the server's list.
        if (!entry.isObject() || !ReadId(entry["tag_id"], tag) || !ReadId(entry["icon_id"], icon) ||
            !seen.insert(tag).second) {
            LogRefusedPart("defined_tags", "Eintrag");
            return false;
        }
        pairs.emplace_back(tag, icon);
    }
    return StoreDefinedTags(pairs, age);
}

// Replaces the stored list as a whole, without loading the old one. If the file cannot be saved,
// the live list is not touched and the age stays 0.
bool ITags::StoreDefinedTags(const DefinedTagList& pairs, int age)
{
    std::lock_guard lock(m_updateMutex);
    // Until the new file and its age are both stored, the cache claims nothing.
    SetCacheAge(ECache::DefinedTags, 0);
    if (!SaveDefinedTagCache(pairs))
        return false;
    SetCacheAge(ECache::DefinedTags, age);
    SetDefinedTags(pairs);
    return true;
}

// ---------------------------------------------------------------- taggings

bool ITags::ApplyTaggingsUpdate(const Json::Value& part)
{
    int age = 0;
    bool full = false;
    if (!ReadEnvelope(part, true, false, age, full)) {
        LogRefusedPart("taggings", "Rahmen");
        return false;
    }
    // Adds the ids of one list to a set, so duplicates collapse. Null counts as an empty list, and
    // a single bad id makes the caller refuse the whole part.
    const auto readTags = [](const Json::Value& list, std::set<Id>& tags) {
        if (!IsArrayOrNull(list))
            return false;
        for (const Json::Value& value : list) {
            Id tag = 0;
            if (!ReadId(value, tag))
                return false;
            tags.insert(tag);
        }
        return true;
    };
    TaggingAdditions additions;
    TaggingRemovals removals;
    // "add" is nested by region and hotel: {"3": {"70": [5, 6]}} puts tags 5 and 6 on hotel 70 in
    // region 3.
    const Json::Value& add = part["add"];
    if (add.isObject()) {
        for (const std::string& regionName : add.getMemberNames()) {
            Id region = 0;
            const Json::Value& hotels = add[regionName];
            if (!ReadIdName(regionName, region) || !hotels.isObject()) {
                LogRefusedPart("taggings", "Region");
                return false;
            }
            for (const std::string& hotelName : hotels.getMemberNames()) {
                Id hotel = 0;
                // The order of the two tests matters: hotel must have been read before it serves
                // as a key of additions.
                if (!ReadIdName(hotelName, hotel) || !readTags(hotels[hotelName], additions[region][hotel])) {
                    LogRefusedPart("taggings", "Hotel");
                    return false;
                }
            }
        }
    } else if (!add.isNull()) {
        LogRefusedPart("taggings", "add");
        return false;
    }
    // "del" has no region level: {"70": [6]} takes tag 6 from hotel 70.
    const Json::Value& del = part["del"];
    if (del.isObject()) {
        for (const std::string& hotelName : del.getMemberNames()) {
            Id hotel = 0;
            if (!ReadIdName(hotelName, hotel) || !readTags(del[hotelName], removals[hotel])) {
                LogRefusedPart("taggings", "del");
                return false;
            }
        }
    } else if (!del.isNull()) {
        LogRefusedPart("taggings", "del");
        return false;
    }
    return MergeTaggings(additions, removals, age, full);
}

bool ITags::MergeTaggings(const TaggingAdditions& additions, const TaggingRemovals& removals, int age, bool fullUpdate)
{
    std::lock_guard lock(m_updateMutex);
    CTaggingIndex merged;
    // A full update starts with an empty index; otherwise a cache that cannot be loaded ends the
    // merge before anything has changed.
    if (!fullUpdate && !LoadTaggingCache(merged))
        return false;
    for (const auto& [region, hotels] : additions) {
        for (const auto& [hotel, tags] : hotels) {
            for (const Id tag : tags)
                merged.Add(region, hotel, tag);
        }
    }
    // Removals run after the additions, so a tag that is both added to and removed from a hotel
    // ends up removed.
    for (const auto& [hotel, tags] : removals) {
        for (const Id tag : tags)
            merged.Remove(hotel, tag);
    }
    // Until the new file and its age are both stored, the cache claims nothing.
    SetCacheAge(ECache::Taggings, 0);
    // If saving fails, the live index is kept and the age stays 0.
    if (!SaveTaggingCache(merged))
        return false;
    SetCacheAge(ECache::Taggings, age);
    CWriteLockGuard guard(m_lock, true);
    m_taggings = std::move(merged);
    return true;
}

// ---------------------------------------------------------------- answer to an upload

bool ITags::OnDefinedTagsSaved(const Json::Value& answer, const std::set<Id>& affected)
{
    // The success shape: a bare array of {"tmp", "new"} standing for "tags", or an object with
    // no members but "tags" and "icons", each such an array.
    const Json::Value* tagArray = nullptr;
    const Json::Value* iconArray = nullptr;
    // An answer of null is a success without new ids. It passes only if the check of the temporary
    // ids below finds none that needs one.
    if (answer.isArray() || answer.isNull()) {
        tagArray = &answer;
    } else if (answer.isObject()) {
        for (const std::string& name : answer.getMemberNames()) {
            if (name != "tags" && name != "icons")
                return false;
        }
        if (answer.isMember("tags"))
            tagArray = &answer["tags"];
        if (answer.isMember("icons"))
            iconArray = &answer["icons"];
    } else {
        return false;
    }
    // Reads one list into a map from temporary to server id. A missing or null list gives no
    // pairs; a temporary id that occurs twice refuses the answer.
    const auto readPairs = [](const Json::Value* list, std::map<Id, Id>& pairs) {
        if (list == nullptr)
            return true;
        if (!IsArrayOrNull(*list))
            return false;
        for (const Json::Value& entry : *list) {
            Id tmp = 0;
            Id fresh = 0;
            if (!entry.isObject() || !ReadId(entry["tmp"], tmp) || !ReadId(entry["new"], fresh) ||
                !pairs.emplace(tmp, fresh).second)
                return false;
        }
        return true;
    };
    std::map<Id, Id> tagIds;
    std::map<Id, Id> iconIds;
    if (!readPairs(tagArray, tagIds) || !readPairs(iconArray, iconIds))
        return false;
    {
        // Every temporary tag and icon that was sent must have its server id.
        CReadLockGuard guard(m_lock, true);
        // Only tags that are still both known and defined need a server id; a temporary tag that
        // has been dropped from either map does not block the answer.
        for (const Id tag : m_temporaryTags) {
            if (m_tags.contains(tag) && m_defined.contains(tag) && !tagIds.contains(tag))
                return false;
        }
        for (const auto& [icon, pending] : m_pendingIcons) {
            if (!iconIds.contains(icon))
                return false;
        }
    }

    // The checks are over and the store changes from here on; each refusal above leaves it as it
    // was.
    for (const Id tag : affected)
        RemoveTagFromTaggings(tag);
    {
        CWriteLockGuard guard(m_lock, true);
        // Two passes, so that a server id equal to another temporary id is not overwritten.
        std::map<Id, std::wstring> texts;
        // Example: with 10 -> 11 and 11 -> 12, a single pass would write tag 10's text over that
        // of tag 11 before 11 was moved. Taking all old entries out first keeps both.
        std::map<Id, Id> icons;
        for (const auto& [tmp, fresh] : tagIds) {
            if (auto text = m_tags.find(tmp); text != m_tags.end()) {
                texts[fresh] = std::move(text->second);
                m_tags.erase(text);
            }
            if (auto defined = m_defined.find(tmp); defined != m_defined.end()) {
                icons[fresh] = defined->second;
                m_defined.erase(defined);
            }
        }
        for (auto& [fresh, text] : texts)
            m_tags[fresh] = std::move(text);
        for (const auto& [fresh, icon] : icons)
            m_defined[fresh] = icon;
        // Each position is looked up once by its old id, so with 10 -> 11 and 11 -> 12 an entry 10
        // becomes 11 and is not carried on to 12.
        for (Id& tag : m_order) {
            if (const auto renamed = tagIds.find(tag); renamed != tagIds.end())
                tag = renamed->second;
        }
        DefinedOrderChanged();
    }
    // Has to run before m_pendingIcons is cleared, because it takes the image data of the new
    // files from there.
    ApplyIconFiles(iconIds);
    ResetTemporaryIds();
    m_pendingIcons.clear();
    m_changeLog.clear();
    return true;
}

// Gives uploaded icons their server ids in the file names, in m_icons and in the defined tags.
// With 900 -> 31 the file is img_31.png, entry 31 takes over the image index of 900, and tags that
// used icon 900 now use 31.
bool ITags::ApplyIconFiles(const std::map<Id, Id>& renamed)
{
    if (renamed.empty())
        return true;
    CString folder;
    // Without a cache folder no files are written, but the ids in memory are still changed.
    const bool haveFolder = GetIconCacheDirectory(folder);
    CWriteLockGuard guard(m_lock, true);
    std::map<Id, int> images;
    for (const auto& [tmp, fresh] : renamed) {
        if (const auto pending = m_pendingIcons.find(tmp); pending != m_pendingIcons.end() && haveFolder) {
            const fs::path file =
                fs::path(std::wstring(folder.GetString())) / ("img_" + std::to_string(fresh) + ".png");
            CAtomicFile::Options options;
            options.keepBackup = false;
            int errorNumber = 0;
            // A failed write is logged and reported but does not stop the renumbering, since the
            // server already knows the icon by its new id.
            if (!CAtomicFile::Write(file, pending->second.png, options, errorNumber)) {
                WriteApplicationLogWithError(
                    L"Tag-Symbol kann nicht geschrieben werden: " + CString(file.wstring().c_str()), errorNumber);
                CCacheFileFaults::Process().Report(errorNumber);
            }
        }
        if (const auto icon = m_icons.find(tmp); icon != m_icons.end()) {
            // Collected first and inserted after the loop, for the same reason as the tag texts: a
            // server id may equal another temporary id.
            images[fresh] = icon->second;
            m_icons.erase(icon);
        }
    }
    for (const auto& [fresh, index] : images)
        m_icons[fresh] = index;
    for (auto& [tag, icon] : m_defined) {
        if (const auto entry = renamed.find(icon); entry != renamed.end())
            icon = entry->second;
    }
    return true;
}

}  // namespace korvell::basetags
