#pragma once

// One tag system of one owner (the hotel tags of a sub-agency, the agency tags of an agency),
// mirrored from the tag service and cached on disk:
//   - tags: every tag the owner's service knows (id -> text), some of them read-only;
//   - defined tags: the tags the owner uses, each with an icon, in a display order;
//   - taggings: which hotels, filed under which region, carry which tags (CTaggingIndex);
//   - icons: 16 x 16 PNG images by icon id (CTagIconList).
//
// Threads: the UI thread reads and edits; the periodic update applies server updates on a
// request worker. Live data is guarded by a reader/writer lock (the writer may re-enter it);
// server updates build their data outside the lock, write the cache, store its age and only
// then swap the result in. Updates of one store are serialised by a second lock that also
// covers the owner, so a merge never mixes two owners' caches and two merges never interleave
// their cache load, write and age.
//
// Changes reach windows as UM_TAGSCHANGED (wParam 0, lParam one of EChange) posted to the
// registered windows, and through the change hook (the application turns it into a notice).
//
// The operations are spread over Tags.cpp (model, queries, listeners), TagsCache.cpp (files,
// ages), TagsUpdate.cpp (server updates), TagsEditing.cpp (local edits and the change log) and
// TagsRequests.cpp (sending edits to the server).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <json/json.h>

#include "net/ReadWriteLock.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "tags/TagChange.h"
#include "tags/TagIconList.h"
#include "tags/TaggingIndex.h"

namespace korvell::basetags {

class ITags
{
public:
    using Id = std::uint32_t;
    using DefinedTagList = std::vector<std::pair<Id, Id>>;              // (tag id, icon id)
    using TaggingAdditions = std::map<Id, std::map<Id, std::set<Id>>>;  // region -> hotel -> tags
    using TaggingRemovals = std::map<Id, std::set<Id>>;                 // hotel -> tags

    // Ids handed out for tags and icons that the server has not numbered yet count down from here.
    static constexpr Id FirstTemporaryId = 0xFFFFFFF;
    // The icon id of a defined tag while its icon is being changed: draws the placeholder.
    static constexpr Id IconBeingChanged = 0xFFFFFFFF;

    // lParam of UM_TAGSCHANGED.
    enum EChange : LPARAM
    {
        IconsChanged = 1,
        OrderChanged = 2,
        TagIconChanged = 5,
        DefinedTagsChanged = 7,
        TaggingsChanged = 8
    };

    enum class ECache
    {
        Icons,
        Tags,
        DefinedTags,
        Taggings
    };

    // Tag-state map of UpdateTaggings.
    enum ETagState : int
    {
        RemoveFromAll = 0,
        KeepWhereSet = 1,
        SetOnAll = 2
    };

    ITags();
    virtual ~ITags();
    ITags(const ITags&) = delete;
    ITags& operator=(const ITags&) = delete;

    virtual Id GetOwnerId() const = 0;
    virtual const char* GetName() const = 0;
    // Waits for an update of the store that runs: its merge finishes under the old owner.
    void SetOwnerId(Id owner);

    void SetSessionId(const CString& sessionId);
    void SetServiceUrl(const CString& url);
    // Service URL + "?SID=" + session id.
    CString GetRequestUrl() const;

    // ---- listeners
    void AddListener(HWND window);
    void RemoveListener(HWND window);
    void NotifyListeners(WPARAM wParam, LPARAM lParam);
    // Called with the lParam of every notification, on the notifying thread.
    void SetChangeHook(std::function<void(LPARAM)> hook);

    // ---- queries (read lock)
    int GetDefinedTagCount() const;
    Id GetDefinedTagAt(int position) const;
    DefinedTagList GetDefinedTags() const;  // in display order
    Id GetTagIconId(Id tag) const;
    int GetIconImageIndex(Id icon) const;
    bool GetTagText(Id tag, std::wstring& text) const;
    bool IsTagReadOnly(Id tag) const;
    bool IsIconUsed(Id icon) const;
    void GetUnusedIconIds(std::vector<Id>& icons) const;
    void GetUndefinedTagTexts(std::vector<std::wstring>& texts) const;
    // First tag (ascending id) whose text equals `text` ignoring case; 0 when none. No lock.
    Id FindTagId(const std::wstring& text) const;
    // The image a defined tag draws; null draws the placeholder (undefined tag, unknown icon,
    // icon that did not load, icon being changed).
    std::shared_ptr<const STagIconImage> GetTagImage(Id tag) const;
    std::shared_ptr<const STagIconImage> GetIconImage(Id icon) const;

    // ---- taggings (CTaggingIndex under the lock)
    int GetObjectTagCount(Id hotel) const;
    // The hotel's defined tags in display order: the one at `position`, 0 past the end.
    Id GetObjectTagAt(Id hotel, int position) const;
    // The hotel's defined tags in display order (what the grid paints).
    std::vector<Id> GetObjectDefinedTags(Id hotel) const;
    void GetObjectTags(std::set<Id>& result, Id hotel) const;
    void FindRegionsWithTags(std::set<Id>& result, const std::set<Id>& tags) const;
    void FindObjectsWithTags(std::set<Id>& result, Id region, const std::set<Id>& tags) const;
    void FindObjectsWithAnyTag(std::set<Id>& result, Id region, const std::set<Id>& tags) const;
    bool HasTaggings() const;
    void RemoveTagFromTaggings(Id tag);
    void AddTagging(Id region, Id hotel, Id tag);
    void RemoveTagging(Id hotel, Id tag);
    void SetDefinedTags(const DefinedTagList& pairs);

    // ---- cache files and ages
    CString GetProfileSection() const;
    bool GetIconCacheDirectory(CString& folder) const;
    CString GetTagCacheFile() const;
    CString GetDefinedTagCacheFile() const;
    CString GetTaggingCacheFile() const;
    // The file `name` of this store and owner; its folder is made first only for `makeFolder`
    // (a load only reads, and a missing folder holds no cache).
    CString CacheFileIn(const wchar_t* name, bool makeFolder) const;
    int GetCacheAge(ECache cache) const;
    void SetCacheAge(ECache cache, int age) const;

    bool SaveTagCache(const std::set<Id>& readOnly, const std::map<Id, std::wstring>& tags);
    bool LoadTagCache(std::set<Id>& readOnly, std::map<Id, std::wstring>& tags);
    bool SaveDefinedTagCache(const DefinedTagList& pairs);
    bool LoadDefinedTagCache(DefinedTagList& pairs);
    bool SaveTaggingCache(const CTaggingIndex& index);
    bool LoadTaggingCache(CTaggingIndex& index);
    // Loads the icon files into the image list and icon map (the live ones under the write
    // lock when called from LoadFromCache).
    void LoadIconCache(CTagIconList& images, std::map<Id, int>& icons);
    bool ClearIconCache();
    bool ClearTagCache();
    bool ClearDefinedTagCache();
    bool ClearTaggingCache();
    // Loads the current owner's caches into the live store (at login).
    void LoadFromCache();
    // "&changed_after%5B<name>%5D%5B<kind>%5D=<age>" for icons, tags, taggings, defined_tags;
    // a cache of age 0 is deleted first.
    bool GetChangedAfterQuery(CString& query);
    // Adds the member <name>: {"defined_tags", "icons", "taggings", "tags"} with the ages.
    bool AddCacheAges(Json::Value& object);

    // ---- server updates
    // Applies the parts of an update object; appends "No ... updates found." for missing parts.
    bool ApplyServerUpdate(const Json::Value& update, std::wstring& log);
    // The same for the login's update, which the server made for the new session against the
    // ages of `queriedOwner`. When the owner has changed since, parts that are changes against
    // those ages are skipped (they would be merged under the wrong owner) and TakeNeedsUpdate()
    // turns true; whole parts (full updates, the defined tags) are the new owner's and applied.
    bool ApplyServerUpdateFor(Id queriedOwner, const Json::Value& update, std::wstring& log);
    // A periodic update, which the server made for the session that asked with the ages of
    // `queriedOwner`: after an owner change all of it, whole parts too, is another owner's data,
    // so nothing is applied and TakeNeedsUpdate() turns true.
    bool ApplyPeriodicUpdateFor(Id queriedOwner, const Json::Value& update, std::wstring& log);
    // True once an update part was skipped for an owner change; cleared by reading it.
    bool TakeNeedsUpdate();

    bool ApplyTagsUpdate(const Json::Value& part);
    bool ApplyIconsUpdate(const Json::Value& part);
    bool ApplyDefinedTagsUpdate(const Json::Value& part);
    bool ApplyTaggingsUpdate(const Json::Value& part);
    bool MergeTags(const std::set<Id>& readOnly, const std::set<Id>& deleted, const std::map<Id, std::wstring>& changed,
        int age, bool fullUpdate = false);
    bool StoreIcons(const std::set<Id>& deleted, const std::map<Id, std::string>& icons, int age);
    bool StoreDefinedTags(const DefinedTagList& pairs, int age);
    bool MergeTaggings(
        const TaggingAdditions& additions, const TaggingRemovals& removals, int age, bool fullUpdate = false);
    // The server's answer to SaveDefinedTags; `affected` are the tags the upload undefined.
    // False (nothing changed, the change log and pending icons kept) unless the answer has the
    // success shape and numbers every temporary tag and icon that was sent.
    bool OnDefinedTagsSaved(const Json::Value& answer, const std::set<Id>& affected);

    // ---- local edits
    void ApplyChange(CTagChange& change, bool notify);
    void RevertChange(const CTagChange& change, bool notify);
    void DiscardChanges();
    bool HasUnsavedChanges() const;
    bool HasNewIcons() const;
    bool MoveDefinedTagUp(Id tag);
    bool MoveDefinedTagDown(Id tag);
    // The defined tag's id (a temporary one for a new text); 0 when it is already defined.
    Id DefineTag(Id icon, const std::wstring& text);
    void UndefineTag(Id tag);
    bool AddIcon(const std::wstring& name, const std::string& png);
    void BeginIconChange(Id tag);
    void CancelIconChange();
    void CommitIconChange(Id newIcon);
    Id GetPreviousIconId() const { return m_iconChangeSavedIcon; }
    std::vector<CTagChange> GetChangeLog() const;

    // ---- requests to the tag service (synchronous, UI thread)
    bool SaveDefinedTags();
    bool BuildDefinedTagsRequest(std::string& body, std::set<Id>& affected) const;
    bool UpdateTagging(const std::set<Id>& wanted, Id region, Id hotel);
    bool UpdateTaggings(const std::map<Id, int>& states, Id region, const std::set<Id>& hotels);

protected:
    // Keeps the owner id; called by SetOwnerId with no update of the store running.
    virtual void StoreOwnerId(Id owner) = 0;

private:
    struct SPendingIcon
    {
        std::wstring name;
        std::string png;
    };

    // Cache helpers.
    bool ReadCacheFile(const CString& file, ECache cache, std::string& bytes, bool& exists);
    bool WriteCacheFile(const CString& file, const std::string& bytes);
    bool ApplyUpdateParts(const Json::Value& update, std::wstring& log, bool ownerChanged);
    Id NextTemporaryTagId();
    Id NextTemporaryIconId();
    void ResetTemporaryIds();
    bool ApplyIconFiles(const std::map<Id, Id>& renamed);
    void PutIconImage(Id icon, std::string png);
    void LogRefusedPart(const char* part, const char* reason) const;
    bool ChangeOrder(Id front, Id back);
    // The hotel's defined tags in display order; under the lock.
    std::vector<Id> DefinedTagsOf(Id hotel) const;
    // Renumbers m_orderPlaces after any change of m_order; under the write lock.
    void DefinedOrderChanged();

    CString m_sessionId;
    CString m_serviceUrl;
    mutable std::mutex m_urlMutex;  // session id and service URL: set on the UI thread, read by workers

    // Serialises the updates of this store and owner changes (taken before m_lock).
    mutable std::recursive_mutex m_updateMutex;
    bool m_needsUpdate = false;

    mutable CReadWriteLock m_lock;
    std::set<HWND> m_listeners;
    std::function<void(LPARAM)> m_changeHook;
    CTagIconList m_images;
    std::map<Id, int> m_icons;  // icon id -> image index, -1: the file did not load
    std::map<Id, std::wstring> m_tags;
    std::set<Id> m_readOnly;
    std::map<Id, Id> m_defined;  // tag id -> icon id
    std::vector<Id> m_order;
    std::unordered_map<Id, Id> m_orderPlaces;  // defined tag -> its place in m_order
    Id m_iconChangeTag = 0;
    Id m_iconChangeSavedIcon = IconBeingChanged;
    CTaggingIndex m_taggings;
    Id m_nextTemporaryTag = FirstTemporaryId;
    Id m_nextTemporaryIcon = FirstTemporaryId;
    std::map<Id, SPendingIcon> m_pendingIcons;
    // The temporary ids handed out since the last save or discard; ids the server already uses
    // are skipped when handing out, so the two never meet.
    std::set<Id> m_temporaryTags;
    std::set<Id> m_temporaryIcons;
    std::vector<CTagChange> m_changeLog;
};

}  // namespace korvell::basetags
