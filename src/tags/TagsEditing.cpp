// Local edits of the defined tags: applied to the store at once so that every window shows
// them, and kept in the change log until the server has them (SaveDefinedTags) or the agent
// throws them away (DiscardChanges).

#include <algorithm>

#include "tags/Tags.h"

namespace korvell::basetags {

namespace {

// Limit for icons added by hand in AddIcon, far below the one for icon files in the cache.
constexpr std::size_t kMaxIconBytes = 2048;

}  // namespace

// Counts down from FirstTemporaryId and skips ids in use: if the first one is taken, the id below
// it is returned and the counter ends two below the start. The caller must hold m_lock for
// writing.
ITags::Id ITags::NextTemporaryTagId()
{
    while (m_tags.contains(m_nextTemporaryTag) || m_defined.contains(m_nextTemporaryTag))
        --m_nextTemporaryTag;
    // Remembered so that BuildDefinedTagsRequest can send the text and DiscardChanges can remove
    // it again.
    m_temporaryTags.insert(m_nextTemporaryTag);
    return m_nextTemporaryTag--;
}

ITags::Id ITags::NextTemporaryIconId()
{
    while (m_icons.contains(m_nextTemporaryIcon))
        --m_nextTemporaryIcon;
    m_temporaryIcons.insert(m_nextTemporaryIcon);
    return m_nextTemporaryIcon--;
}

// The sets are the only record of which ids are temporary, so whatever is stored under those ids
// has to be cleaned up before this call.
void ITags::ResetTemporaryIds()
{
    m_nextTemporaryTag = FirstTemporaryId;
    m_nextTemporaryIcon = FirstTemporaryId;
    m_temporaryTags.clear();
    m_temporaryIcons.clear();
}

// Returns a copy made under the lock, so the caller can walk through it without holding the lock.
std::vector<CTagChange> ITags::GetChangeLog() const
{
    CReadLockGuard guard(m_lock, true);
    return m_changeLog;
}

// Swaps two tags wherever they stand. The swap is its own inverse, so ApplyChange and RevertChange
// both use it. If one of the ids is missing, the order stays untouched.
bool ITags::ChangeOrder(Id front, Id back)
{
    const auto first = std::find(m_order.begin(), m_order.end(), front);
    const auto second = std::find(m_order.begin(), m_order.end(), back);
    if (first == m_order.end() || second == m_order.end())
        return false;
    std::iter_swap(first, second);
    return true;
}

// Does not write the log itself. Callers append the change only after this call, because Undefine
// fills in change.third here and RevertChange needs that value.
void ITags::ApplyChange(CTagChange& change, bool notify)
{
    // The editing methods already hold this lock when they call, so it has to let the same thread
    // enter again.
    CWriteLockGuard guard(m_lock, true);
    LPARAM what = 0;
    switch (change.kind) {
    case CTagChange::Define:
        m_defined[change.first] = change.second;
        // A new tag goes to the front, and RevertChange takes the front entry away again. The tag
        // must not be defined yet, or it would stand in the order twice.
        m_order.insert(m_order.begin(), change.first);
        what = DefinedTagsChanged;
        break;
    case CTagChange::Undefine: {
        if (!m_defined.contains(change.first))
            break;
        m_defined.erase(change.first);
        const auto position = std::find(m_order.begin(), m_order.end(), change.first);
        // Keeps the old place for the undo: with the order 5, 8, 9, removing 8 stores 1. A tag
        // missing from the order stores the size, which puts it at the end on undo.
        change.third = static_cast<std::uint32_t>(position - m_order.begin());
        if (position != m_order.end())
            m_order.erase(position);
        what = DefinedTagsChanged;
        break;
    }
    case CTagChange::Swap:
        if (ChangeOrder(change.first, change.second))
            what = OrderChanged;
        break;
    case CTagChange::AddIcon:
        // For AddIcon, second is the index in the image list and not an icon id as it is for
        // Define.
        m_icons[change.first] = static_cast<int>(change.second);
        what = IconsChanged;
        break;
    case CTagChange::ChangeIcon:
        if (const auto defined = m_defined.find(change.first); defined != m_defined.end()) {
            defined->second = change.third;
            what = TagIconChanged;
        }
        break;
    default:
        break;
    }
    DefinedOrderChanged();
    if (notify && what != 0)
        NotifyListeners(0, what);
}

// Restores the earlier state only if changes are undone newest first, since positions and the
// front entry refer to the state right after the change.
void ITags::RevertChange(const CTagChange& change, bool notify)
{
    CWriteLockGuard guard(m_lock, true);
    LPARAM what = 0;
    switch (change.kind) {
    case CTagChange::Define:
        m_defined.erase(change.first);
        if (!m_order.empty())
            m_order.erase(m_order.begin());
        what = DefinedTagsChanged;
        break;
    case CTagChange::Undefine: {
        m_defined[change.first] = change.second;
        // Limited to the size in case the order has become shorter: position 7 with two entries
        // inserts at the end.
        const std::size_t position = std::min<std::size_t>(change.third, m_order.size());
        m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(position), change.first);
        what = DefinedTagsChanged;
        break;
    }
    case CTagChange::Swap:
        ChangeOrder(change.first, change.second);
        what = OrderChanged;
        break;
    case CTagChange::AddIcon: {
        // Erased before the loop below, so that the loop meets only the entries of other icons.
        m_icons.erase(change.first);
        const int removed = static_cast<int>(change.second);
        if (m_images.Remove(removed)) {
            for (auto& [icon, index] : m_icons) {
                // Removing an image moves the later ones down. With index 3 removed, 4 becomes 3
                // and 5 becomes 4, while 0 to 2 and the -1 of icons without an image stay.
                if (index >= removed)
                    --index;
            }
        }
        what = IconsChanged;
        break;
    }
    case CTagChange::ChangeIcon:
        if (const auto defined = m_defined.find(change.first); defined != m_defined.end())
            defined->second = change.second;
        what = TagIconChanged;
        break;
    default:
        break;
    }
    DefinedOrderChanged();
    if (notify && what != 0)
        NotifyListeners(0, what);
}

void ITags::DiscardChanges()
{
    CWriteLockGuard guard(m_lock, true);
    while (!m_changeLog.empty()) {
        // Copied, because pop_back destroys the element that back() refers to.
        const CTagChange change = m_changeLog.back();
        m_changeLog.pop_back();
        // No notification for the single steps; the listeners are told once at the end.
        RevertChange(change, false);
    }
    // The texts of new tags are not part of the log, so undoing it leaves them behind. They have
    // to go before ResetTemporaryIds empties the set.
    for (const Id tag : m_temporaryTags)
        m_tags.erase(tag);
    m_pendingIcons.clear();
    ResetTemporaryIds();
    NotifyListeners(0, DefinedTagsChanged);
}

bool ITags::HasUnsavedChanges() const
{
    CReadLockGuard guard(m_lock, true);
    // The log is undone on copies, newest change first, and the result compared with the present
    // state. Moving a tag up and down again therefore leaves two log entries but nothing unsaved.
    std::vector<Id> savedOrder = m_order;
    std::map<Id, Id> savedDefined = m_defined;
    for (auto change = m_changeLog.rbegin(); change != m_changeLog.rend(); ++change) {
        switch (change->kind) {
        case CTagChange::Define:
            if (!savedOrder.empty())
                savedOrder.erase(savedOrder.begin());
            break;
        case CTagChange::Undefine: {
            const std::size_t position = std::min<std::size_t>(change->third, savedOrder.size());
            savedOrder.insert(savedOrder.begin() + static_cast<std::ptrdiff_t>(position), change->first);
            break;
        }
        case CTagChange::Swap: {
            const auto first = std::find(savedOrder.begin(), savedOrder.end(), change->first);
            const auto second = std::find(savedOrder.begin(), savedOrder.end(), change->second);
            if (first != savedOrder.end() && second != savedOrder.end())
                std::iter_swap(first, second);
            break;
        }
        case CTagChange::ChangeIcon:
            if (const auto defined = savedDefined.find(change->first); defined != savedDefined.end())
                defined->second = change->second;
            break;
        // Added icons are not looked at here; HasNewIcons answers for them.
        default:
            break;
        }
    }
    return savedOrder != m_order || savedDefined != m_defined;
}

bool ITags::HasNewIcons() const
{
    CReadLockGuard guard(m_lock, true);
    return !m_pendingIcons.empty();
}

bool ITags::MoveDefinedTagUp(Id tag)
{
    CWriteLockGuard guard(m_lock, true);
    const auto position = std::find(m_order.begin(), m_order.end(), tag);
    if (position == m_order.end() || position == m_order.begin())
        return false;
    // With the order 5, 8, 9, moving 8 up logs the swap of 5 and 8 and gives 8, 5, 9. The ids are
    // copied before the order changes.
    CTagChange change{CTagChange::Swap, *(position - 1), tag, 0};
    ApplyChange(change, true);
    m_changeLog.push_back(change);
    return true;
}

bool ITags::MoveDefinedTagDown(Id tag)
{
    CWriteLockGuard guard(m_lock, true);
    const auto position = std::find(m_order.begin(), m_order.end(), tag);
    // The last tag cannot go further down. The test for end() has to come first, since position +
    // 1 is not allowed on it.
    if (position == m_order.end() || position + 1 == m_order.end())
        return false;
    CTagChange change{CTagChange::Swap, tag, *(position + 1), 0};
    ApplyChange(change, true);
    m_changeLog.push_back(change);
    return true;
}

ITags::Id ITags::DefineTag(Id icon, const std::wstring& text)
{
    CWriteLockGuard guard(m_lock, true);
    // A tag with the same text is used again, even one that was undefined before; only an unknown
    // text gets a temporary id.
    Id tag = FindTagId(text);
    if (tag == 0) {
        tag = NextTemporaryTagId();
        m_tags[tag] = text;
    }
    // Returns 0 for a tag that is already defined. A new temporary id cannot end up here, because
    // NextTemporaryTagId skips defined ids, so no unused text is left behind.
    if (m_defined.contains(tag))
        return 0;
    CTagChange change{CTagChange::Define, tag, icon, 0};
    ApplyChange(change, true);
    m_changeLog.push_back(change);
    return tag;
}

void ITags::UndefineTag(Id tag)
{
    CWriteLockGuard guard(m_lock, true);
    const auto defined = m_defined.find(tag);
    // Read-only tags, tags that are not defined and tags without a text are left alone without any
    // message.
    if (IsTagReadOnly(tag) || defined == m_defined.end() || !m_tags.contains(tag))
        return;
    CTagChange change{CTagChange::Undefine, tag, defined->second, 0};
    ApplyChange(change, true);
    m_changeLog.push_back(change);
}

bool ITags::AddIcon(const std::wstring& name, const std::string& png)
{
    CWriteLockGuard guard(m_lock, true);
    if (png.size() > kMaxIconBytes || png.size() < 8 || !CTagIconList::IsIconPng(png))
        return false;
    // Tried before an id is taken, so a refusal by the image list leaves nothing to undo.
    const int index = m_images.Add(png);
    if (index < 0)
        return false;
    const Id icon = NextTemporaryIconId();
    // Keeps the name and the PNG data for the request; m_icons holds only the index of the image.
    m_pendingIcons[icon] = SPendingIcon{name, png};
    CTagChange change{CTagChange::AddIcon, icon, static_cast<std::uint32_t>(index), 0};
    ApplyChange(change, true);
    m_changeLog.push_back(change);
    return true;
}

// Shows a placeholder for the tag while its new icon is chosen. There is room for one such change,
// so CommitIconChange or CancelIconChange has to end it before the next one begins. Nothing is
// logged yet.
void ITags::BeginIconChange(Id tag)
{
    CWriteLockGuard guard(m_lock, true);
    const auto defined = m_defined.find(tag);
    if (defined == m_defined.end())
        return;
    m_iconChangeTag = tag;
    m_iconChangeSavedIcon = defined->second;
    defined->second = IconBeingChanged;
    NotifyListeners(0, TagIconChanged);
}

void ITags::CommitIconChange(Id newIcon)
{
    CWriteLockGuard guard(m_lock, true);
    if (m_iconChangeTag == 0)
        return;
    // The old icon is the one saved at the start and not the placeholder now in the map, so an
    // undo brings back the real icon.
    CTagChange change{CTagChange::ChangeIcon, m_iconChangeTag, m_iconChangeSavedIcon, newIcon};
    ApplyChange(change, true);
    m_changeLog.push_back(change);
    m_iconChangeTag = 0;
    m_iconChangeSavedIcon = IconBeingChanged;
}

void ITags::CancelIconChange()
{
    CWriteLockGuard guard(m_lock, true);
    if (m_iconChangeTag != 0) {
        // Looked up again, as the tag may have been undefined in the meantime. The saved state is
        // reset in either case.
        if (const auto defined = m_defined.find(m_iconChangeTag); defined != m_defined.end()) {
            defined->second = m_iconChangeSavedIcon;
            NotifyListeners(0, TagIconChanged);
        }
    }
    m_iconChangeTag = 0;
    m_iconChangeSavedIcon = IconBeingChanged;
}

}  // namespace korvell::basetags
