#pragma once

// Decides, for each section of one login's reference data, whether its data comes from the
// answer (the server sent a new version, which replaces the cache) or from the cache file
// (the version is unchanged), and keeps the stored versions in the profile in step.
//
// Every file problem is logged and ends in empty data and the version "NULL", so that the next
// login asks for the section again; the login goes on.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/LoginDataCache.h"
#include "common/StructSection.h"
#include "platform/CString.h"

class CProfile;
class CReferenceDataText;

class CStructSectionLoader
{
public:
    // Without an init folder the sections are taken from the answer and nothing is cached.
    CStructSectionLoader(CProfile& profile, std::optional<std::filesystem::path> initFolder);

    bool UsesCache() const { return m_cache.has_value(); }

    // Whether `text` reads as an inventory answer: the version and data lines of all eleven
    // sections are there, each version line holds a well-formed version, or is empty together
    // with its data line (a section the login did not ask for). Anything else - an error text,
    // an error page, a damaged or cut answer - must not touch a cache or a stored version.
    static bool IsInventoryAnswer(const CReferenceDataText& text);

    // The data of `section` for this login, from its version and data lines of the answer.
    // An empty result has already set the stored version to "NULL".
    std::wstring SectionData(
        const STRUCT_SECTION& section, const CString& key, std::wstring_view versionLine, std::wstring_view dataLine);

    void StoreNoVersion(const CString& key);

    CLoginDataCache* Cache() { return m_cache ? &*m_cache : nullptr; }

private:
    std::wstring TakeFromAnswer(
        const STRUCT_SECTION& section, const CString& key, const CString& version, std::wstring_view dataLine);
    std::wstring TakeFromCache(const STRUCT_SECTION& section, const CString& key, const CString& version);

    CProfile& m_profile;
    std::optional<CLoginDataCache> m_cache;
};
