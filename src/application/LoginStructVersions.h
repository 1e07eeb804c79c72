#pragma once

// The versions of the login-time reference data (the struct sections) that the profile holds
// for one agency: what the inventory query of the login tells the server it has, so that the
// server sends only what changed. "NULL" stands for no version: the section is sent whole.

#include <array>

#include "common/StructSection.h"
#include "platform/CString.h"

class CLoginStructVersions
{
public:
    explicit CLoginStructVersions(const CString& agency);

    // Sets the version of every section whose cached file fails the cache's own test (size,
    // hash and version of what it wrote) back to none, so that the inventory query asks for a
    // damaged file again instead of the session going without it. Each one is logged.
    void ForgetDamaged() const;
    // The stored version of each section, by its kind; none without a profile.
    std::array<CString, StructSections::Count> Stored() const;

private:
    CString m_agency;
};
