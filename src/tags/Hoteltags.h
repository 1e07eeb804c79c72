#pragma once

// The hotel tags of the sub-agency (service URL id 43), owned by the sub-agency id of the login.

#include <atomic>

#include "tags/Tags.h"

namespace korvell::hoteltags {

class CHoteltags : public basetags::ITags
{
public:
    Id GetOwnerId() const override { return m_owner; }
    const char* GetName() const override { return "hoteltags"; }

protected:
    void StoreOwnerId(Id owner) override { m_owner = owner; }

private:
    std::atomic<Id> m_owner{0};
};

}  // namespace korvell::hoteltags
