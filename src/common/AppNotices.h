#pragma once

// Notices of the application: what changed in its data (a new login's agent and switches, the
// interface language, the ServiceCenter count, the tags ...). Windows subscribe to the notices
// they show data of and read the data anew when one arrives, instead of reading the application
// object's data at arbitrary times.
//
// Publish works from any thread; every handler runs on the UI thread (the thread of the message
// router), in the order the notices were published, from the router's pump — never inside
// Publish itself. A subscription ends when its CNoticeSubscription goes away, also between a
// publication and its delivery; it may be dropped inside a handler.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

enum class EAppNotice : std::uint8_t
{
    AgentChanged,               // session, agent and switches of a new login
    LanguageChanged,            // the interface language and with it every text
    ServiceCenterCountChanged,  // the number of offers in the ServiceCenter
    TagsChanged                 // tags, icons or taggings of the hotel or agency tag store
};

class CNoticeSubscription;

class CAppNotices
{
public:
    using Handler = std::function<void()>;

    // Construct on the UI thread.
    explicit CAppNotices(CMessageRouter& router = CMessageRouter::Global());
    ~CAppNotices();
    CAppNotices(const CAppNotices&) = delete;
    CAppNotices& operator=(const CAppNotices&) = delete;

    [[nodiscard]] CNoticeSubscription Subscribe(EAppNotice notice, Handler handler);
    void Publish(EAppNotice notice);

private:
    friend class CNoticeSubscription;
    struct SRegistry;
    LRESULT OnMessage(UINT message, WPARAM wParam);

    std::shared_ptr<SRegistry> m_registry;
    CMessageTarget m_target;
};

// One handler's registration; move-only, ends the registration when destroyed or reset. Safe to
// outlive the notices it came from.
class CNoticeSubscription
{
public:
    CNoticeSubscription() = default;
    ~CNoticeSubscription() { Reset(); }
    CNoticeSubscription(CNoticeSubscription&& other) noexcept;
    CNoticeSubscription& operator=(CNoticeSubscription&& other) noexcept;
    CNoticeSubscription(const CNoticeSubscription&) = delete;
    CNoticeSubscription& operator=(const CNoticeSubscription&) = delete;

    void Reset();
    bool IsActive() const { return m_id != 0 && !m_registry.expired(); }

private:
    friend class CAppNotices;
    CNoticeSubscription(std::weak_ptr<CAppNotices::SRegistry> registry, std::uint64_t id)
        : m_registry(std::move(registry))
        , m_id(id)
    { }

    std::weak_ptr<CAppNotices::SRegistry> m_registry;
    std::uint64_t m_id = 0;
};
