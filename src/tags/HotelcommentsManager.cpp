/*
 * Keeps the comment counts per hotel and the comment list loaded last, and moves them between the
 * comment service, a cache file and the grids. A change of the counts builds a whole new table and
 * hands it to PublishIndex, which swaps it in under a new version number; GetCommentCount compares
 * that number and takes a mutex only when it has moved. User actions send a JSON body
 * asynchronously, and the On... methods apply the outcome. Server updates pass through
 * ApplyCommentedHotels to StoreIndex, which writes file, age and memory in that order. Where locks
 * nest, m_updateMutex comes before m_lock, and m_countsMutex is taken last.
 */
#include "tags/HotelcommentsManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "common/AtomicFile.h"
#include "common/CacheFileFaults.h"
#include "net/SessionContext.h"
#include "net/SessionIdParameter.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/PosixFile.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "tags/AddCommentReq.h"
#include "tags/CommentedHotelsCodec.h"
#include "tags/DelCommentReq.h"
#include "tags/LoadCommentsReq.h"

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kAgeValue = L"CacheAgeCommentedHotels";
// A larger file is no index of ours (2^28 pairs): refused before it is read.
constexpr std::uintmax_t kMaxCacheFileBytes = 4 + 8ull * (1u << 28);

fs::path PathOf(const CString& file)
{
    return fs::path(std::wstring(file.GetString()));
}

// A JSON integer from `low` to 2^31 - 1.
bool ReadInt(const Json::Value& value, int low, int& out)
{
    // The type is checked first because JsonCpp's isInt() also accepts a real number with a whole
    // value, such as 3.0. asInt() comes last, since it throws for a value outside the int range.
    if ((value.type() != Json::intValue && value.type() != Json::uintValue) || !value.isInt() || value.asInt() < low)
        return false;
    out = value.asInt();
    return true;
}

std::string Compact(const Json::Value& value)
{
    // Members by name, one line feed at the end: what the service has always been sent.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value) + "\n";
}

// Binary search, so the index must be sorted by IFF. lower_bound gives the first entry that is not
// smaller: looking for 7 in (5,2), (9,1) it lands on 9, hence the second comparison, which turns
// such a miss into end().
CHotelcommentsManager::Index::const_iterator Find(const CHotelcommentsManager::Index& index, std::uint32_t iff)
{
    const auto at = std::lower_bound(
        index.begin(), index.end(), iff, [](const auto& entry, std::uint32_t key) { return entry.first < key; });
    return at != index.end() && at->first == iff ? at : index.end();
}

// Numbers every index any manager publishes; 0 is no index.
std::atomic<std::uint64_t> g_nextCountsVersion{1};

}  // namespace

CHotelcommentsManager::CHotelcommentsManager()
{
    // The empty table makes m_counts non-null before the first reader comes, and its version is at
    // least 1. A thread's first look, which starts with version 0, therefore always fetches a
    // table before it uses one.
    PublishIndex({});
}
CHotelcommentsManager::~CHotelcommentsManager() = default;

// ---------------------------------------------------------------- settings

void CHotelcommentsManager::SetServiceUrl(const CString& url)
{
    std::lock_guard lock(m_settingsMutex);
    m_serviceUrl = url;
}

void CHotelcommentsManager::SetSessionId(const CString& sessionId)
{
    std::lock_guard lock(m_settingsMutex);
    m_sessionId = sessionId;
}

void CHotelcommentsManager::SetSubAgencyId(std::uint32_t subAgency)
{
    // An update that runs finishes under the sub-agency it was asked for.
    std::lock_guard update(m_updateMutex);
    std::lock_guard lock(m_settingsMutex);
    m_subAgencyId = subAgency;
}

std::uint32_t CHotelcommentsManager::GetSubAgencyId() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_subAgencyId;
}

CString CHotelcommentsManager::GetRequestUrl() const
{
    std::lock_guard lock(m_settingsMutex);
    return WithSessionId(m_serviceUrl + L"?", m_sessionId);
}

// ---------------------------------------------------------------- index

std::shared_ptr<const CCommentCountTable> CHotelcommentsManager::CurrentCounts() const
{
    // The copied pointer keeps this table alive for the caller even if another one is published
    // meanwhile.
    std::lock_guard lock(m_countsMutex);
    return m_counts;
}

void CHotelcommentsManager::PublishIndex(Index index)
{
    // The table is built before the mutex is taken, so readers wait only for the pointer swap.
    auto counts = std::make_shared<const CCommentCountTable>(std::move(index));
    std::lock_guard lock(m_countsMutex);
    m_counts = std::move(counts);
    // Stored while the mutex is still held, so that a thread refreshing its copy gets a table and
    // a version that belong together.
    m_countsVersion.store(g_nextCountsVersion.fetch_add(1), std::memory_order_release);
}

std::uint32_t CHotelcommentsManager::GetCommentCount(std::uint32_t iff) const
{
    struct SSeen
    {
        std::uint64_t version = 0;
        std::shared_ptr<const CCommentCountTable> counts;
    };
    // One copy per thread, not per manager: all managers a thread asks share it. That is why
    // versions are unique in the whole process; if each manager counted for itself, version 3 of
    // one would pass for version 3 of another, and its counts would be shown.
    thread_local SSeen seen;
    if (seen.version != m_countsVersion.load(std::memory_order_acquire)) {
        std::lock_guard lock(m_countsMutex);
        seen.counts = m_counts;
        // Relaxed is enough here, because the mutex already orders this read after the store in
        // PublishIndex.
        seen.version = m_countsVersion.load(std::memory_order_relaxed);
    }
    return seen.counts->Count(iff);
}

void CHotelcommentsManager::ClearCommentCount(std::uint32_t iff)
{
    // Held from reading the table until the new one is published. Otherwise two changes could
    // start from the same table and the later one would undo the earlier.
    CWriteLockGuard lock(m_lock, true);
    const std::shared_ptr<const CCommentCountTable> counts = CurrentCounts();
    const auto entry = Find(counts->Pairs(), iff);
    // A hotel that is unlisted or already at 0 publishes nothing, so the threads keep their
    // copies.
    if (entry == counts->Pairs().end() || entry->second == 0)
        return;
    Index index = counts->Pairs();
    // The entry points into the old table, which `counts` keeps alive; its offset fits the copy,
    // which has the same order.
    index[static_cast<std::size_t>(entry - counts->Pairs().begin())].second = 0;
    PublishIndex(std::move(index));
}

CHotelcommentsManager::Index CHotelcommentsManager::GetIndex() const
{
    return CurrentCounts()->Pairs();
}

// ---------------------------------------------------------------- comments

std::string CHotelcommentsManager::LoadBody(std::uint32_t iff)
{
    Json::Value body(Json::objectValue);
    body["iff"] = iff;
    return Compact(body);
}

bool CHotelcommentsManager::AddBody(const CHotelComment& comment, std::uint32_t iff, std::string& body)
{
    Json::Value object(Json::objectValue);
    if (!comment.ToJson(object))
        return false;
    // Set after ToJson, so that the caller's hotel wins over a member of the same name.
    object["iff"] = iff;
    body = Compact(object);
    return true;
}

std::string CHotelcommentsManager::DeleteBody(std::uint32_t commentId)
{
    Json::Value body(Json::objectValue);
    body["id"] = commentId;
    return Compact(body);
}

bool CHotelcommentsManager::LoadComments(std::uint32_t iff, HWND notify)
{
    auto* request = new korvell::hotelcomments::CLoadCommentsReq(*this, notify);
    request->SetBody(LoadBody(iff));
    return CInternetSessionManager::Instance().SendRequestAsync(request);
}

bool CHotelcommentsManager::AddComment(const CHotelComment& comment, std::uint32_t iff, HWND notify)
{
    std::string body;
    // A comment that yields no JSON is not sent and posts no message; the caller learns of it only
    // from the return value.
    if (!AddBody(comment, iff, body))
        return false;
    auto* request = new korvell::hotelcomments::CAddCommentReq(*this, comment, iff, notify);
    request->SetBody(body);
    return CInternetSessionManager::Instance().SendRequestAsync(request);
}

bool CHotelcommentsManager::DeleteComment(std::uint32_t commentId, std::uint32_t iff, HWND notify)
{
    auto* request = new korvell::hotelcomments::CDelCommentReq(*this, commentId, iff, notify);
    request->SetBody(DeleteBody(commentId));
    return CInternetSessionManager::Instance().SendRequestAsync(request);
}

bool CHotelcommentsManager::GetComments(std::vector<CHotelComment>& comments) const
{
    CReadLockGuard lock(m_lock, true);
    comments = m_comments;
    return !comments.empty();
}

void CHotelcommentsManager::OnCommentsLoaded(const Json::Value& answer, HWND notify)
{
    std::vector<CHotelComment> loaded;
    int skipped = 0;
    // Null is the empty list. Anything else that is no list says nothing about the hotel's
    // comments: the old ones go (they are another hotel's), but "no comments" is not told.
    const bool list = answer.isArray() || answer.isNull();
    if (answer.isArray()) {
        // Elements are read one by one and before the lock is taken. One that cannot be read costs
        // only itself: of three with one unreadable, two are kept and the log tells of one.
        for (const Json::Value& element : answer) {
            CHotelComment comment;
            if (comment.FromJson(element))
                loaded.push_back(std::move(comment));
            else
                ++skipped;
        }
    }
    if (skipped != 0) {
        CString line;
        line.Format(L"Hotelkommentare load: %d Kommentar(e) unlesbar übergangen", skipped);
        WriteApplicationLog(line);
    }
    bool any = false;
    {
        CWriteLockGuard lock(m_lock, true);
        m_comments = std::move(loaded);
        // Noted under the lock, because another answer may replace m_comments before the message
        // is posted.
        any = !m_comments.empty();
    }
    if (list)
        PostMessage(notify, WM_COMMAND, any ? CommentsChanged : NoComments, 0);
}

void CHotelcommentsManager::OnCommentAdded(const CHotelComment& comment, std::uint32_t iff, HWND notify)
{
    {
        CWriteLockGuard lock(m_lock, true);
        Index index = CurrentCounts()->Pairs();
        // Find would return only end() for a missing hotel, but the insert needs the place. With
        // (5,2), (9,1) and hotel 7 the position is that of 9, and (7,1) goes in front of it, which
        // keeps the order.
        const auto at = std::lower_bound(
            index.begin(), index.end(), iff, [](const auto& entry, std::uint32_t key) { return entry.first < key; });
        if (at != index.end() && at->first == iff)
            ++at->second;
        else
            index.insert(at, {iff, 1});
        // Only the index in memory changes; the cache file and its age stay as they are until the
        // next index from the server.
        PublishIndex(std::move(index));
        m_comments.insert(m_comments.begin(), comment);
    }
    PostMessage(notify, WM_COMMAND, CommentAdded, 0);
}

void CHotelcommentsManager::OnCommentDeleted(std::uint32_t commentId, std::uint32_t iff, HWND notify)
{
    bool removed = false;
    {
        CWriteLockGuard lock(m_lock, true);
        const std::shared_ptr<const CCommentCountTable> counts = CurrentCounts();
        const auto entry = Find(counts->Pairs(), iff);
        // The count is unsigned: taking one from 0 would wrap to 4294967295. An entry that falls
        // to 0 stays in the index.
        if (entry != counts->Pairs().end() && entry->second != 0) {
            Index index = counts->Pairs();
            --index[static_cast<std::size_t>(entry - counts->Pairs().begin())].second;
            PublishIndex(std::move(index));
        }
        const auto comment = std::find_if(m_comments.begin(), m_comments.end(),
            [commentId](const CHotelComment& item) { return item.GetId() == commentId; });
        if (comment != m_comments.end()) {
            m_comments.erase(comment);
            removed = true;
        }
    }
    if (removed)
        PostMessage(notify, WM_COMMAND, CommentsChanged, 0);
}

void CHotelcommentsManager::PostFailure(HWND notify, SCommentRequestFailure failure)
{
    PostMessage(notify, WM_COMMAND, RequestFailed, CMessagePayload::Of(std::move(failure)));
}

// ---------------------------------------------------------------- cache

CString CHotelcommentsManager::ProfileSection() const
{
    CString section;
    section.Format(L"Hotelcomments\\SubAg%u", GetSubAgencyId());
    return section;
}

int CHotelcommentsManager::GetCacheAge() const
{
    // Without an open profile the age reads as 0, so every query asks for the whole index, and
    // SetCacheAge does nothing.
    if (!CProfile::IsOpen())
        return 0;
    return CProfile::Instance().GetInt(ProfileSection(), kAgeValue, 0);
}

void CHotelcommentsManager::SetCacheAge(int age) const
{
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(ProfileSection(), kAgeValue, age);
}

CString CHotelcommentsManager::GetCacheFile() const
{
    return CacheFileIn(true);
}

CString CHotelcommentsManager::CacheFileIn(bool makeFolder) const
{
    CString folder;
    CAppPaths::GetSubAgencyFolder(folder, L"comments", GetSubAgencyId(), makeFolder);
    // The name is appended as it is, so the folder has to end with a separator.
    return folder + L"commentedhotels.dat";
}

void CHotelcommentsManager::ResetCache()
{
    // The age goes first: should the file resist removal, age 0 still makes the next query ask for
    // the whole index. The error is dropped because a file that is not there is an ordinary case.
    SetCacheAge(0);
    std::error_code ignored;
    fs::remove(PathOf(GetCacheFile()), ignored);
}

bool CHotelcommentsManager::SaveCacheFile(const Index& index)
{
    const CString file = GetCacheFile();
    CAtomicFile::Options options;
    options.keepBackup = true;
    int errorNumber = 0;
    if (CAtomicFile::Write(PathOf(file), CCommentedHotelsCodec::Encode(index), options, errorNumber))
        return true;
    WriteApplicationLogWithError(L"Kommentar-Cache kann nicht geschrieben werden: " + file, errorNumber);
    CCacheFileFaults::Process().Report(errorNumber);
    return false;
}

// Every outcome but a complete file sets the age to 0, so that the next query fetches the whole
// index. False means unreadable or damaged; a missing or partial file counts as read. LoadCache
// holds m_updateMutex meanwhile, so file and age belong to the same sub-agency.
bool CHotelcommentsManager::ReadCacheFile(Index& index)
{
    index.clear();
    // A load only reads: a folder that is not there holds no cache, and none is made for it.
    const CString file = CacheFileIn(false);
    // Looked at, opened and read at once; anything but a regular file within the limit is
    // refused unread.
    const SRegularFileRead read = ReadRegularFile(PathOf(file), kMaxCacheFileBytes);
    if (read.outcome == ERegularFileRead::Missing) {
        SetCacheAge(0);
        return true;
    }
    if (read.outcome != ERegularFileRead::Read) {
        WriteApplicationLogWithError(L"Kommentar-Cache kann nicht gelesen werden: " + file, read.errorNumber);
        // A refusal without a system error number is logged but not reported.
        if (read.errorNumber != 0)
            CCacheFileFaults::Process().Report(read.errorNumber);
        SetCacheAge(0);
        return false;
    }
    const std::string& bytes = read.bytes;
    switch (CCommentedHotelsCodec::Decode(bytes, index)) {
    case CCommentedHotelsCodec::EResult::Complete:
        return true;
    case CCommentedHotelsCodec::EResult::Partial:
        // The pairs present are used until the whole index comes again.
        WriteApplicationLog(L"Kommentar-Cache unvollständig, wird neu geladen: " + file);
        SetCacheAge(0);
        return true;
    case CCommentedHotelsCodec::EResult::Damaged:
        break;
    }
    WriteApplicationLog(L"Kommentar-Cache beschädigt, wird neu geladen: " + file);
    SetCacheAge(0);
    return false;
}

bool CHotelcommentsManager::LoadCache()
{
    std::lock_guard update(m_updateMutex);
    Index index;
    const bool read = ReadCacheFile(index);
    // Taken only after the file has been read, so that nobody waits for the disk to get at the
    // comments.
    CWriteLockGuard lock(m_lock, true);
    // Published even after a failed read; otherwise the counts of the previous sub-agency would
    // stay on show.
    PublishIndex(std::move(index));
    return read;
}

CString CHotelcommentsManager::ChangedAfterQuery()
{
    const int age = GetCacheAge();
    // A partial or damaged file is still on disk after ReadCacheFile has set the age to 0. It is
    // removed here, while the pairs already published stay in use.
    if (age == 0)
        ResetCache();
    CString query;
    // The doubled percent signs leave single ones: age 1200 gives
    // &changed_after%5Bcommented_hotels%5D=1200, with the brackets already URL-encoded.
    query.Format(L"&changed_after%%5B%s%%5D=%u", L"commented_hotels", static_cast<unsigned>(age));
    return query;
}

void CHotelcommentsManager::AddCacheAge(Json::Value& body)
{
    const int age = GetCacheAge();
    if (age == 0)
        ResetCache();
    body[MemberName] = age;
}

bool CHotelcommentsManager::StoreIndex(Index index, int lastChange)
{
    // The file comes before the age. The other way round, a failed write would leave an age newer
    // than the file, and the server would answer "nothing new" to a cache that lacks the change.
    // When saving fails, age and memory keep their old state too.
    if (!SaveCacheFile(index))
        return false;
    SetCacheAge(lastChange);
    CWriteLockGuard lock(m_lock, true);
    PublishIndex(std::move(index));
    return true;
}

bool CHotelcommentsManager::ApplyCommentedHotels(const Json::Value& update)
{
    if (!update.isObject() && !update.isNull())
        return false;
    if (update.empty())
        return true;  // nothing new
    int lastChange = 0;
    // The value is const, so a missing member reads as null instead of being inserted. Missing
    // hotels thus mean an empty index, whereas a missing last_change is refused by ReadInt.
    const Json::Value& hotels = update["hotels"];
    if (!ReadInt(update["last_change"], 0, lastChange) || !(hotels.isArray() || hotels.isNull())) {
        WriteApplicationLog(L"Hotelkommentare: Aktualisierung verworfen (Form), Cache unverändert.");
        return false;
    }
    Index index;
    index.reserve(hotels.size());
    for (const Json::Value& element : hotels) {
        if (!element.isArray()) {
            lastChange = 0;
            continue;
        }
        int iff = 0;
        int count = 0;
        // With last_change 700 and hotels [[5,2],[9,0],[12,4,1]], the pair (5,2) is taken, [9,0]
        // is dropped because its count is below 1, and (12,4) is taken in spite of the third
        // member. Each of the last two sets lastChange to 0, so the good pairs are stored and
        // used, but as a cache that is asked for anew.
        const bool pair = element.size() >= 2 && ReadInt(element[0], 1, iff) && ReadInt(element[1], 1, count);
        if (pair)
            index.emplace_back(static_cast<std::uint32_t>(iff), static_cast<std::uint32_t>(count));
        if (!pair || element.size() != 2)
            lastChange = 0;  // the next query asks for the whole index again
    }
    // The answer's order is not relied on: Find and OnCommentAdded need ascending IFFs.
    CCommentedHotelsCodec::Sort(index);
    // ApplyLoginUpdate and ApplyUpdate already hold this mutex when they call; it is recursive so
    // that the same thread can take it again.
    std::lock_guard lock(m_updateMutex);
    return StoreIndex(std::move(index), lastChange);
}

// ---------------------------------------------------------------- login and periodic update

void CHotelcommentsManager::AttachSession(const CSessionContext& session)
{
    SetSessionId(CString(session.GetSessionId().c_str()));
    SetSubAgencyId(session.GetSubAgencyId());
    // Must follow SetSubAgencyId, because the cache file and the profile section are both named
    // after the current sub-agency.
    LoadCache();
}

CString CHotelcommentsManager::GetChangedAfterQuery()
{
    std::lock_guard update(m_updateMutex);
    // Remembered for ApplyLoginUpdate, which has to know whose age the query carried.
    m_loginQueryOwner = GetSubAgencyId();
    return ChangedAfterQuery();
}

void CHotelcommentsManager::ApplyLoginUpdate(const Json::Value& member, std::wstring& log)
{
    std::lock_guard lock(m_updateMutex);
    // The login's answer is made for the new session, against the ages of the query's
    // sub-agency: an index is whole and so the new sub-agency's; "nothing new" ({} or null) was
    // said against another sub-agency's age and tells nothing about this one.
    const bool nothingNew = member.isNull() || (member.isObject() && member.empty());
    // If the query was made for sub-agency 12 and the session is now 15, {} is dropped and a new
    // request becomes due, but an answer with last_change and hotels goes on and is stored for 15.
    if (m_loginQueryOwner != GetSubAgencyId() && nothingNew) {
        m_needsUpdate = true;
        WriteApplicationLog(L"Hotelkommentare: Aktualisierung verworfen (Unteragentur gewechselt).");
        log += L"\nHotelkommentare: neu anzufragen (Unteragentur gewechselt).";
        return;
    }
    if (!ApplyCommentedHotels(member)) {
        log += L"\nHotelkommentare: Aktualisierung nicht übernommen.";
        return;
    }
    // The age logged below is read back from the profile, so it shows 0 when an element was
    // dropped above.
    CString line;
    if (nothingNew)
        line = L"\nHotelkommentare: keine Änderungen.";
    else
        line.Format(L"\nHotelkommentare: %u kommentierte Hotels (Stand %d).", static_cast<unsigned>(GetIndex().size()),
            GetCacheAge());
    log += line.GetString();
}

std::uint32_t CHotelcommentsManager::AddCacheAges(Json::Value& body)
{
    std::lock_guard update(m_updateMutex);
    AddCacheAge(body);
    // The caller hands this id back to ApplyUpdate as queriedOwner. The mutex makes sure that it
    // belongs to the age just written into the body.
    return GetSubAgencyId();
}

void CHotelcommentsManager::ApplyUpdate(const Json::Value& member, std::uint32_t queriedOwner)
{
    std::lock_guard lock(m_updateMutex);
    // A periodic answer is made for the session that asked: after a change of sub-agency it is
    // another sub-agency's index and must not become this one's. Ask again for this one.
    if (queriedOwner != GetSubAgencyId()) {
        m_needsUpdate = true;
        WriteApplicationLog(L"Hotelkommentare: Antwort für eine andere Unteragentur verworfen.");
        return;
    }
    ApplyCommentedHotels(member);
}

bool CHotelcommentsManager::TakeNeedsUpdate()
{
    std::lock_guard lock(m_updateMutex);
    // Read and cleared in one step under the mutex, so a due request is reported once; a flag set
    // later counts for the next call.
    return std::exchange(m_needsUpdate, false);
}
