/*
 * Turns a published notice into a window message to a private target; when the router delivers it,
 * the matching handlers are called. Handlers sit in one registry under a mutex, keyed by rising
 * ids. A subscription holds an id and a weak pointer to that registry, so subscribing, delivering
 * and resetting all meet there.
 */
#include "common/AppNotices.h"
#include "common/WindowMessageIds.h"

#include "platform/WindowMessages.h"

#include <map>
#include <mutex>
#include <vector>

struct CAppNotices::SRegistry
{
    struct SEntry
    {
        EAppNotice notice;
        Handler handler;
    };

    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, SEntry> entries;
};

// The registry is built before the target, whose callback reads it, and on destruction the target
// goes first. The member order in the class fixes this.
CAppNotices::CAppNotices(CMessageRouter& router)
    : m_registry(std::make_shared<SRegistry>())
    , m_target([this](UINT message, WPARAM wParam, LPARAM) { return OnMessage(message, wParam); }, router)
{ }

CAppNotices::~CAppNotices() = default;

CNoticeSubscription CAppNotices::Subscribe(EAppNotice notice, Handler handler)
{
    std::lock_guard lock(m_registry->mutex);
    // Ids start at 1, because 0 marks a subscription that holds nothing.
    const std::uint64_t id = m_registry->nextId++;
    m_registry->entries.emplace(id, SRegistry::SEntry{notice, std::move(handler)});
    return CNoticeSubscription(m_registry, id);
}

void CAppNotices::Publish(EAppNotice notice)
{
    PostMessage(m_target.GetSafeHwnd(), UM_APPNOTICE, static_cast<WPARAM>(notice), 0);
}

LRESULT CAppNotices::OnMessage(UINT message, WPARAM wParam)
{
    if (message != UM_APPNOTICE)
        return 0;
    const auto notice = static_cast<EAppNotice>(wParam);
    // The map yields ids in ascending order, so handlers run in the order they subscribed. One
    // added during this delivery is not in the list and first runs with a later message.
    std::vector<std::uint64_t> ids;
    {
        std::lock_guard lock(m_registry->mutex);
        for (const auto& [id, entry] : m_registry->entries) {
            if (entry.notice == notice)
                ids.push_back(id);
        }
    }
    // A handler may end its own or another subscription: each is looked up again right before
    // it runs, and runs outside the lock so it may subscribe anew.
    for (std::uint64_t id : ids) {
        Handler handler;
        {
            std::lock_guard lock(m_registry->mutex);
            const auto found = m_registry->entries.find(id);
            if (found == m_registry->entries.end())
                continue;
            // A copy, because the handler may erase its own entry while it runs.
            handler = found->second.handler;
        }
        handler();
    }
    return 0;
}

CNoticeSubscription::CNoticeSubscription(CNoticeSubscription&& other) noexcept
    : m_registry(std::move(other.m_registry))
    , m_id(other.m_id)
{
    other.m_id = 0;
}

CNoticeSubscription& CNoticeSubscription::operator=(CNoticeSubscription&& other) noexcept
{
    if (this != &other) {
        // Ends the registration held so far; overwriting the id alone would leave its handler
        // registered with no owner to remove it.
        Reset();
        m_registry = std::move(other.m_registry);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void CNoticeSubscription::Reset()
{
    if (m_id == 0)
        return;
    if (const std::shared_ptr<CAppNotices::SRegistry> registry = m_registry.lock()) {
        std::lock_guard lock(registry->mutex);
        registry->entries.erase(m_id);
    }
    m_id = 0;
    m_registry.reset();
}
