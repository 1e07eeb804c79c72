/*
 * Chooses, section by section, between the data line of the login answer and the local cache file.
 * SectionData compares the answer's version with the one in the profile: a different version goes
 * through TakeFromAnswer, an equal one through TakeFromCache. SectionData does not check the form
 * of a version itself, so IsInventoryAnswer has to accept the answer before its lines are passed
 * in.
 */
#include "common/StructSectionLoader.h"

#include "common/ApplicationLog.h"
#include "common/ReferenceDataText.h"
#include "platform/Profile.h"

CStructSectionLoader::CStructSectionLoader(CProfile& profile, std::optional<std::filesystem::path> initFolder)
    : m_profile(profile)
{
    if (initFolder)
        m_cache.emplace(profile, std::move(*initFolder));
}

bool CStructSectionLoader::IsInventoryAnswer(const CReferenceDataText& text)
{
    if (text.Lines().size() < 2 * StructSections::Count)
        return false;
    for (std::size_t kind = 0; kind < StructSections::Count; ++kind) {
        const std::wstring_view version = text.Line(2 * kind);
        // IsWellFormedVersion demands at least one character, so an empty version line needs its
        // own test.
        const bool wellFormed =
            version.empty() ? text.Line(2 * kind + 1).empty() : StructSections::IsWellFormedVersion(version);
        if (!wellFormed)
            return false;
    }
    return true;
}

std::wstring CStructSectionLoader::SectionData(
    const STRUCT_SECTION& section, const CString& key, std::wstring_view versionLine, std::wstring_view dataLine)
{
    const CString version(versionLine);
    std::wstring data;
    if (!m_cache) {
        data = dataLine;
    } else {
        const CString stored = m_profile.GetString(StructSections::ProfileSection, key, StructSections::NoVersion);
        // The comparison ignores case, so "AB12" and "ab12" count as the same version.
        data = stored.CompareNoCase(version) != 0 ? TakeFromAnswer(section, key, version, dataLine)
                                                  : TakeFromCache(section, key, version);
    }
    // This also undoes the version TakeFromAnswer has just stored when the answer's data line was
    // empty.
    if (data.empty())
        StoreNoVersion(key);
    return data;
}

void CStructSectionLoader::StoreNoVersion(const CString& key)
{
    m_profile.WriteString(StructSections::ProfileSection, key, StructSections::NoVersion);
}

std::wstring CStructSectionLoader::TakeFromAnswer(
    const STRUCT_SECTION& section, const CString& key, const CString& version, std::wstring_view dataLine)
{
    int errorNumber = 0;
    // The file is written before the version. In the reverse order, a failed write would leave the
    // new version beside the old file, and the next login would take that file as current.
    if (m_cache->Store(section.fileName, key, version, dataLine, errorNumber)) {
        m_profile.WriteString(StructSections::ProfileSection, key, version);
    } else if (errorNumber != 0) {
        // The previous cache and its version stay as they were: they still belong together.
        CString text;
        text.Format(L"Datei \"%s\" konnte nicht erstellt werden um Struct zu speichern.", section.fileName);
        WriteApplicationLogWithError(text, errorNumber);
    } else {
        // The file is there, but the profile took neither its check value nor its version: the
        // section is fetched again at the next login.
        CString text;
        text.Format(L"Prüfwert für Datei \"%s\" konnte nicht im Profil gespeichert werden.", section.fileName);
        WriteApplicationLog(text, false, false);
    }
    // A failed store costs the cache, not this login: the answer's data is used either way.
    return std::wstring(dataLine);
}

std::wstring CStructSectionLoader::TakeFromCache(
    const STRUCT_SECTION& section, const CString& key, const CString& version)
{
    std::wstring data;
    int errorNumber = 0;
    CString text;
    // Loaded returns at once; the two failures break out to StoreNoVersion below. A file that
    // cannot be opened is left in place, a damaged one is dropped.
    switch (m_cache->Load(section.fileName, key, version, data, errorNumber)) {
    case CLoginDataCache::LoadResult::Loaded:
        return data;
    case CLoginDataCache::LoadResult::CannotOpen:
        text.Format(L"Datei \"%s\" konnte nicht geöffnet werden. REGKey auf NULL gesetzt.", section.fileName);
        WriteApplicationLogWithError(text, errorNumber);
        break;
    case CLoginDataCache::LoadResult::Damaged:
        // A torn, cut or foreign file is never half-used: drop it and ask for the section again.
        text.Format(L"Datei \"%s\" ist beschädigt und wird verworfen. REGKey auf NULL gesetzt.", section.fileName);
        WriteApplicationLog(text, false, false);
        m_cache->Drop(section.fileName, key);
        break;
    }
    StoreNoVersion(key);
    return {};
}
