#pragma once

// The program's one holder of the agency's hotel comments:
//   - the commented-hotels index (IFF -> number of comments, sorted by IFF), asked by the hotel
//     grids for every visible row, cached per sub-agency in <data>/comments/<sub-agency>/
//     commentedhotels.dat (n, then n pairs IFF, count; unsigned 32-bit big-endian) with the
//     server's last-change stamp in the profile ("Hotelcomments\SubAg<id>",
//     CacheAgeCommentedHotels; 0 = no usable cache, the next query asks for the whole index);
//   - the comments of the hotel loaded last, for the comment list;
//   - the session id, service URL and sub-agency that address the comment service.
//
// It keeps itself current like the tag stores (ITimedUpdateClient, member "commented_hotels"):
// the login's change query and answer, the periodic cache-age request. An index from the server
// is whole and replaces the cache. The login's answer is made for the new session: its index
// holds after a change of sub-agency, but its "nothing new" (said against the previous
// sub-agency's age) does not. A periodic answer is made for the session that asked: after a
// change of sub-agency all of it is another sub-agency's. What is dropped makes a new request
// due (TakeNeedsUpdate).
//
// The load, add and delete requests run on request workers; their outcome reaches the window
// that asked as a posted WM_COMMAND (wParam below), dropped when that window is gone.
// One reader/writer lock guards the loaded comments and serialises the changes of the index; it
// is never held while a request is sent or the cache file is written. The index itself is
// replaced whole on every change and never changed in place, so that the grids read a count
// without a lock (GetCommentCount). Server updates are serialised among themselves
// and with a change of sub-agency.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <json/json.h>

#include "net/ReadWriteLock.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "tags/CommentCountTable.h"
#include "tags/CommentRequestFailure.h"
#include "tags/HotelComment.h"
#include "tags/TimedUpdateClient.h"

class CHotelcommentsManager : public ITimedUpdateClient
{
public:
    using Index = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // (IFF, count), by IFF

    // wParam of the WM_COMMAND posted to a notify window (lParam 0 unless said otherwise).
    static constexpr WPARAM CommentsChanged = 1;  // comments loaded, or one deleted
    static constexpr WPARAM NoComments = 2;       // the service has none for the hotel
    static constexpr WPARAM RequestFailed = 3;    // lParam: an SCommentRequestFailure payload
    static constexpr WPARAM CommentAdded = 4;     // the service took the comment

    static constexpr const char* MemberName = "commented_hotels";

    CHotelcommentsManager();
    ~CHotelcommentsManager() override;
    CHotelcommentsManager(const CHotelcommentsManager&) = delete;
    CHotelcommentsManager& operator=(const CHotelcommentsManager&) = delete;

    // ---- settings
    void SetServiceUrl(const CString& url);  // URL id 45, at start-up
    void SetSessionId(const CString& sessionId);
    // Switches to the sub-agency's cache section (the caller loads its cache).
    void SetSubAgencyId(std::uint32_t subAgency);
    std::uint32_t GetSubAgencyId() const;
    // Service URL + "?SID=" + session id.
    CString GetRequestUrl() const;

    // ---- index (read by the grids on every paint)
    // No lock for a row: each thread keeps the index it read last until the manager replaces
    // it (so one index, maybe a replaced one, stays alive per thread that asked).
    std::uint32_t GetCommentCount(std::uint32_t iff) const;
    // Sets a listed hotel's count to 0 (the service had no comment for it); no new entry.
    void ClearCommentCount(std::uint32_t iff);
    Index GetIndex() const;

    // ---- comments
    // Starts loading a hotel's comments; `notify` hears CommentsChanged, NoComments or
    // RequestFailed.
    bool LoadComments(std::uint32_t iff, HWND notify);
    // Starts sending a new comment; `notify` hears CommentAdded or RequestFailed. On success
    // the index counts it and it leads the loaded comments.
    bool AddComment(const CHotelComment& comment, std::uint32_t iff, HWND notify);
    // Starts deleting a comment; `notify` hears CommentsChanged or RequestFailed.
    bool DeleteComment(std::uint32_t commentId, std::uint32_t iff, HWND notify);
    // Copies the loaded comments; true when there is one at least.
    bool GetComments(std::vector<CHotelComment>& comments) const;

    // The request bodies ({"iff": n}; the comment's members and "iff"; {"id": n}).
    static std::string LoadBody(std::uint32_t iff);
    static bool AddBody(const CHotelComment& comment, std::uint32_t iff, std::string& body);
    static std::string DeleteBody(std::uint32_t commentId);

    // ---- answers (called by the requests, on their worker)
    // Replaces the loaded comments; tells the window (CommentsChanged or NoComments) only when
    // the answer is a list (null counts as the empty one).
    void OnCommentsLoaded(const Json::Value& answer, HWND notify);
    void OnCommentAdded(const CHotelComment& comment, std::uint32_t iff, HWND notify);
    void OnCommentDeleted(std::uint32_t commentId, std::uint32_t iff, HWND notify);
    static void PostFailure(HWND notify, SCommentRequestFailure failure);

    // ---- cache and server updates
    bool LoadCache();
    // Age 0 and no cache file; the index in memory stays.
    void ResetCache();
    int GetCacheAge() const;
    CString GetCacheFile() const;
    // "&changed_after%5Bcommented_hotels%5D=<age>" (a cache of age 0 is deleted first).
    CString ChangedAfterQuery();
    // body["commented_hotels"] = age.
    void AddCacheAge(Json::Value& body);
    // A server update of the whole index ({} or null: nothing new); false when it has the
    // wrong form or could not be stored (nothing changed then).
    bool ApplyCommentedHotels(const Json::Value& update);

    // ---- ITimedUpdateClient
    std::string GetMemberName() const override { return MemberName; }
    void AttachSession(const CSessionContext& session) override;
    CString GetChangedAfterQuery() override;
    void ApplyLoginUpdate(const Json::Value& member, std::wstring& log) override;
    std::uint32_t AddCacheAges(Json::Value& body) override;
    void ApplyUpdate(const Json::Value& member, std::uint32_t queriedOwner) override;
    bool TakeNeedsUpdate() override;
    void ClearCache() override { ResetCache(); }

private:
    std::shared_ptr<const CCommentCountTable> CurrentCounts() const;
    // Makes `index` (sorted by IFF) the one the grids read; under the write lock.
    void PublishIndex(Index index);
    CString ProfileSection() const;
    void SetCacheAge(int age) const;
    bool SaveCacheFile(const Index& index);
    bool StoreIndex(Index index, int lastChange);
    bool ReadCacheFile(Index& index);
    // The cache file's name; its folder is made first only for `makeFolder`.
    CString CacheFileIn(bool makeFolder) const;

    std::shared_ptr<const CCommentCountTable> m_counts;
    mutable std::mutex m_countsMutex;  // m_counts and m_countsVersion change together under it
    // Process-wide unique per published index: a thread's copy is current while they match.
    std::atomic<std::uint64_t> m_countsVersion{0};
    std::vector<CHotelComment> m_comments;
    CString m_sessionId;
    CString m_serviceUrl;
    std::uint32_t m_subAgencyId = 0;
    mutable CReadWriteLock m_lock;
    mutable std::mutex m_settingsMutex;  // session id, URL, sub-agency: set on the UI thread, read by workers
    std::recursive_mutex m_updateMutex;  // serialises server updates and sub-agency changes
    std::uint32_t m_loginQueryOwner = 0;
    bool m_needsUpdate = false;
};
