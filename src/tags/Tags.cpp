/*
 * Holds the in-memory side of a tag store: it answers questions about tags, icons and taggings,
 * takes simple edits and announces changes. The display order lives in m_order, the icon of a
 * defined tag in m_defined, and m_orderPlaces is an index derived from m_order that must be
 * rebuilt whenever the order changes. A hotel's tags come from m_taggings and pass through that
 * index to reach display order. Public queries lock m_lock for reading and edits lock it for
 * writing, except FindTagId, which leaves locking to its caller. The service URL and session id
 * have their own mutex, so building a request address does not wait for the model.
 */
#include "tags/Tags.h"

#include <algorithm>

#include "common/WindowMessageIds.h"
#include "net/SessionIdParameter.h"
#include "platform/WindowMessages.h"

namespace korvell::basetags {

ITags::ITags() = default;

ITags::~ITags()
{
    CWriteLockGuard guard(m_lock, true);
    m_listeners.clear();
}

void ITags::SetOwnerId(Id owner)
{
    // A merge that runs finishes under the old owner's files and ages first.
    std::lock_guard update(m_updateMutex);
    StoreOwnerId(owner);
}

void ITags::SetSessionId(const CString& sessionId)
{
    std::lock_guard guard(m_urlMutex);
    m_sessionId = sessionId;
}

void ITags::SetServiceUrl(const CString& url)
{
    std::lock_guard guard(m_urlMutex);
    m_serviceUrl = url;
}

CString ITags::GetRequestUrl() const
{
    std::lock_guard guard(m_urlMutex);
    return WithSessionId(m_serviceUrl + L"?", m_sessionId);
}

// ---------------------------------------------------------------- listeners

void ITags::AddListener(HWND window)
{
    CWriteLockGuard guard(m_lock, true);
    m_listeners.insert(window);
}

void ITags::RemoveListener(HWND window)
{
    CWriteLockGuard guard(m_lock, true);
    m_listeners.erase(window);
}

void ITags::SetChangeHook(std::function<void(LPARAM)> hook)
{
    // The write lock keeps the hook from being replaced while NotifyListeners is calling it under
    // the read lock.
    CWriteLockGuard guard(m_lock, true);
    m_changeHook = std::move(hook);
}

void ITags::NotifyListeners(WPARAM wParam, LPARAM lParam)
{
    CReadLockGuard guard(m_lock, true);
    // Posted, never sent: no window runs while the store's lock is held.
    for (HWND window : m_listeners)
        PostMessage(window, UM_TAGSCHANGED, wParam, lParam);
    // Unlike the posted messages, the hook runs inside this call with the lock still held, so a
    // slow hook holds up writers.
    if (m_changeHook)
        m_changeHook(lParam);
}

// ---------------------------------------------------------------- queries

int ITags::GetDefinedTagCount() const
{
    CReadLockGuard guard(m_lock, true);
    return static_cast<int>(m_order.size());
}

ITags::Id ITags::GetDefinedTagAt(int position) const
{
    CReadLockGuard guard(m_lock, true);
    // A position taken from an earlier GetDefinedTagCount may be stale, because the two calls lock
    // separately and the list can shrink in between.
    if (position < 0 || position >= static_cast<int>(m_order.size()))
        return 0;
    return m_order[static_cast<std::size_t>(position)];
}

ITags::DefinedTagList ITags::GetDefinedTags() const
{
    CReadLockGuard guard(m_lock, true);
    DefinedTagList pairs;
    pairs.reserve(m_order.size());
    for (const Id tag : m_order) {
        const auto defined = m_defined.find(tag);
        pairs.emplace_back(tag, defined == m_defined.end() ? 0 : defined->second);
    }
    return pairs;
}

ITags::Id ITags::GetTagIconId(Id tag) const
{
    CReadLockGuard guard(m_lock, true);
    const auto defined = m_defined.find(tag);
    return defined == m_defined.end() ? 0 : defined->second;
}

int ITags::GetIconImageIndex(Id icon) const
{
    CReadLockGuard guard(m_lock, true);
    const auto entry = m_icons.find(icon);
    // An unknown icon gives 0, while a known icon whose file did not load gives the stored -1.
    return entry == m_icons.end() ? 0 : entry->second;
}

bool ITags::GetTagText(Id tag, std::wstring& text) const
{
    CReadLockGuard guard(m_lock, true);
    const auto entry = m_tags.find(tag);
    if (entry == m_tags.end())
        return false;
    text = entry->second;
    return true;
}

bool ITags::IsTagReadOnly(Id tag) const
{
    CReadLockGuard guard(m_lock, true);
    return m_readOnly.contains(tag);
}

bool ITags::IsIconUsed(Id icon) const
{
    CReadLockGuard guard(m_lock, true);
    return std::any_of(m_defined.begin(), m_defined.end(), [icon](const auto& entry) { return entry.second == icon; });
}

// Calls IsIconUsed for each icon, which takes the read lock again inside this one and scans the
// defined tags.
void ITags::GetUnusedIconIds(std::vector<Id>& icons) const
{
    CReadLockGuard guard(m_lock, true);
    icons.clear();
    for (const auto& [icon, index] : m_icons) {
        if (!IsIconUsed(icon))
            icons.push_back(icon);
    }
}

void ITags::GetUndefinedTagTexts(std::vector<std::wstring>& texts) const
{
    CReadLockGuard guard(m_lock, true);
    texts.clear();
    texts.reserve(m_tags.size());
    for (const auto& [tag, text] : m_tags) {
        if (!m_defined.contains(tag))
            texts.push_back(text);
    }
}

// Walks the texts one by one because m_tags is keyed by id. The caller must hold m_lock if another
// thread could change m_tags meanwhile.
ITags::Id ITags::FindTagId(const std::wstring& text) const
{
    const CString wanted(text.c_str());
    for (const auto& [tag, tagText] : m_tags) {
        if (wanted.CompareNoCase(tagText.c_str()) == 0)
            return tag;
    }
    return 0;
}

std::shared_ptr<const STagIconImage> ITags::GetIconImage(Id icon) const
{
    CReadLockGuard guard(m_lock, true);
    const auto entry = m_icons.find(icon);
    return entry == m_icons.end() ? nullptr : m_images.GetImage(entry->second);
}

std::shared_ptr<const STagIconImage> ITags::GetTagImage(Id tag) const
{
    CReadLockGuard guard(m_lock, true);
    const auto defined = m_defined.find(tag);
    return defined == m_defined.end() ? nullptr : GetIconImage(defined->second);
}

// ---------------------------------------------------------------- taggings

int ITags::GetObjectTagCount(Id hotel) const
{
    CReadLockGuard guard(m_lock, true);
    // Counts undefined tags too, so the result can exceed the number of positions GetObjectTagAt
    // answers.
    return m_taggings.GetTagCount(hotel);
}

// Builds the hotel's whole ordered list on each call; to walk all positions, GetObjectDefinedTags
// does that work once and gives one consistent state.
ITags::Id ITags::GetObjectTagAt(Id hotel, int position) const
{
    CReadLockGuard guard(m_lock, true);
    const std::vector<Id> tags = DefinedTagsOf(hotel);
    return position >= 0 && static_cast<std::size_t>(position) < tags.size() ? tags[static_cast<std::size_t>(position)]
                                                                             : 0;
}

std::vector<ITags::Id> ITags::GetObjectDefinedTags(Id hotel) const
{
    CReadLockGuard guard(m_lock, true);
    return DefinedTagsOf(hotel);
}

std::vector<ITags::Id> ITags::DefinedTagsOf(Id hotel) const
{
    // A hotel carries a few tags, a store defines up to a hundred: the hotel's tags are put in
    // display order by their places, not the display order searched for them.
    std::vector<Id> tags;
    const std::vector<Id>* carried = m_taggings.FindTags(hotel);
    if (carried == nullptr || carried->empty())
        return tags;
    tags.reserve(carried->size());
    // With m_order {30, 10, 20} and a hotel carrying {10, 30, 40}, 40 has no place and drops out,
    // the places {1, 0} sort to {0, 1}, and these turn back into the tags {30, 10}.
    for (const Id tag : *carried) {
        if (const auto place = m_orderPlaces.find(tag); place != m_orderPlaces.end())
            tags.push_back(place->second);
    }
    std::sort(tags.begin(), tags.end());
    // The place is used unchecked, so m_orderPlaces must match m_order whenever the lock is free.
    for (Id& place : tags)
        place = m_order[place];
    return tags;
}

void ITags::DefinedOrderChanged()
{
    m_orderPlaces.clear();
    m_orderPlaces.reserve(m_order.size());
    // For a tag listed twice, emplace keeps the first place: {7, 9, 7} files 7 under 0.
    for (std::size_t place = 0; place < m_order.size(); ++place)
        m_orderPlaces.emplace(m_order[place], static_cast<Id>(place));
}

void ITags::GetObjectTags(std::set<Id>& result, Id hotel) const
{
    CReadLockGuard guard(m_lock, true);
    m_taggings.GetTags(result, hotel);
}

void ITags::FindRegionsWithTags(std::set<Id>& result, const std::set<Id>& tags) const
{
    CReadLockGuard guard(m_lock, true);
    m_taggings.FindRegions(result, tags);
}

void ITags::FindObjectsWithTags(std::set<Id>& result, Id region, const std::set<Id>& tags) const
{
    CReadLockGuard guard(m_lock, true);
    m_taggings.FindObjects(result, region, tags);
}

void ITags::FindObjectsWithAnyTag(std::set<Id>& result, Id region, const std::set<Id>& tags) const
{
    CReadLockGuard guard(m_lock, true);
    m_taggings.FindObjectsWithAny(result, region, tags);
}

bool ITags::HasTaggings() const
{
    CReadLockGuard guard(m_lock, true);
    // Taggings count only while some tag is defined, since undefined tags are not displayed.
    return !m_defined.empty() && !m_taggings.IsEmpty();
}

// Like AddTagging and RemoveTagging, this changes memory only: it notifies no listener and writes
// no cache file.
void ITags::RemoveTagFromTaggings(Id tag)
{
    CWriteLockGuard guard(m_lock, true);
    m_taggings.RemoveTag(tag);
}

void ITags::AddTagging(Id region, Id hotel, Id tag)
{
    CWriteLockGuard guard(m_lock, true);
    m_taggings.Add(region, hotel, tag);
}

void ITags::RemoveTagging(Id hotel, Id tag)
{
    CWriteLockGuard guard(m_lock, true);
    m_taggings.Remove(hotel, tag);
}

void ITags::SetDefinedTags(const DefinedTagList& pairs)
{
    CWriteLockGuard guard(m_lock, true);
    m_order.clear();
    m_defined.clear();
    for (const auto& [tag, icon] : pairs) {
        m_order.push_back(tag);
        m_defined[tag] = icon;
    }
    // Must precede the notification, because the change hook runs at once and may ask for a
    // hotel's tags in the new order.
    DefinedOrderChanged();
    NotifyListeners(0, DefinedTagsChanged);
}

}  // namespace korvell::basetags
