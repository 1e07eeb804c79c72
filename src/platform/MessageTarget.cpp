/*
 * Ties one router registration to an object's lifetime; Create and the destructor both release the
 * old handle through Destroy.
 */
#include "platform/MessageTarget.h"

#include <utility>

CMessageTarget::CMessageTarget(CMessageRouter& router)
    : m_router(router)
{ }

CMessageTarget::CMessageTarget(Handler handler, CMessageRouter& router)
    : m_router(router)
{
    Create(std::move(handler));
}

CMessageTarget::~CMessageTarget()
{
    Destroy();
}

void CMessageTarget::Create(Handler handler)
{
    Destroy();
    m_hwnd = m_router.Register(std::move(handler));
}

void CMessageTarget::Destroy()
{
    if (m_hwnd == nullptr)
        return;
    m_router.Unregister(m_hwnd);
    // Null marks the handle as released, so the destructor's Destroy after an early one returns at
    // once.
    m_hwnd = nullptr;
}
