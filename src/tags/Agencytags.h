#pragma once

// The agency tags of the agency (service URL id 44), owned by the agency id of the login.

#include <atomic>

#include "tags/Tags.h"

namespace korvell::agencytags {

class CAgencytags : public basetags::ITags
{
public:
    Id GetOwnerId() const override { return m_owner; }
    const char* GetName() const override { return "agencytags"; }

protected:
    void StoreOwnerId(Id owner) override { m_owner = owner; }

private:
    std::atomic<Id> m_owner{0};
};

}  // namespace korvell::agencytags
