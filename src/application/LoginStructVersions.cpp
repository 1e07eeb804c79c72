/*
 * Keeps the version entries of the profile in step with the cached files they describe, and reads
 * them for the inventory query. ForgetDamaged rewrites entries and Stored reads them under the
 * same section and keys, so ForgetDamaged has to run first if that query is to ask for a damaged
 * file again.
 */
#include "application/LoginStructVersions.h"

#include <cstddef>
#include <filesystem>

#include "application/OfferViewApp.h"
#include "common/AppPaths.h"
#include "common/LoginDataCache.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace {

constexpr const wchar_t* kInitSection = L"Initialisierung";
constexpr const wchar_t* kNoVersion = L"NULL";

CProfile* OpenProfile()
{
    return CProfile::IsOpen() ? &CProfile::Instance() : nullptr;
}

}  // namespace

CLoginStructVersions::CLoginStructVersions(const CString& agency)
    : m_agency(agency)
{ }

void CLoginStructVersions::ForgetDamaged() const
{
    CString initFolder;
    CProfile* profile = OpenProfile();
    // Without the folder or a profile no file can be tested, so the stored versions stay as they
    // are.
    if (!CAppPaths::GetInitFolder(initFolder, true) || profile == nullptr) {
        COfferViewApp::WriteLog(L"CheckStructs failed. ");
        return;
    }
    const CLoginDataCache cache(*profile, std::filesystem::path(WideToUtf8(initFolder.Std())));
    for (const STRUCT_SECTION& section : StructSections::Table()) {
        const CString key = StructSections::FormatKey(section, m_agency);
        const CString version = profile->GetString(kInitSection, key, kNoVersion);
        // The order matters: a section without a version has nothing to reset, so its file is not
        // tested and no line is logged.
        if (version == kNoVersion || cache.IsUsable(section.fileName, key, version))
            continue;
        profile->WriteString(kInitSection, key, kNoVersion);
        CString line;
        line.Format(L"MD5-Wert für die Datei '%s' wird gelöscht. Probleme mit INIT-Datei.", section.fileName);
        COfferViewApp::WriteLog(line);
    }
}

std::array<CString, StructSections::Count> CLoginStructVersions::Stored() const
{
    std::array<CString, StructSections::Count> versions;
    const CProfile* profile = OpenProfile();
    for (const STRUCT_SECTION& section : StructSections::Table()) {
        const CString key = StructSections::FormatKey(section, m_agency);
        // The kind is the array index, so each kind in the table must be distinct and below Count;
        // otherwise a slot is overwritten or the write leaves the array.
        versions[static_cast<std::size_t>(section.kind)] =
            profile != nullptr ? profile->GetString(kInitSection, key, kNoVersion) : CString(kNoVersion);
    }
    return versions;
}
