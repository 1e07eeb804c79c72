/*
 * Provides stateless helpers for program start: choosing the profile's company, writing the
 * version file for the Amadeus platform and composing the status-page address. The control-file
 * path is computed separately from the writing, so the caller passes the result of one to the
 * other.
 */
#include "application/StartupServices.h"

#include <cerrno>
#include <string>

#include "common/AtomicFile.h"
#include "common/LoginDataCache.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace {

constexpr const wchar_t* kOldCompany = L"Korvell AG";
constexpr const wchar_t* kCompany = L"Korvell GmbH";
// Begins with two line breaks because it is appended directly to the version; they leave a blank
// line between the two.
constexpr const wchar_t* kControlFileNote =
    L"\r\n\r\nKL-Velmora Steuerdatei bitte nicht löschen.\r\nIhr KL-Velmora2-Team";

CString Encoded(const CString& value)
{
    std::string encoded;
    // Escaping works on UTF-8 bytes, so "ü" is passed on as the two bytes C3 BC.
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

}  // namespace

CString CStartupServices::ChooseCompany()
{
    return CProfile::CompanyHasSection(kOldCompany, L"USERS") ? CString(kOldCompany) : CString(kCompany);
}

std::filesystem::path CStartupServices::AmadeusControlFile(const std::filesystem::path& applicationDataFolder)
{
    return applicationDataFolder / "Amadeus" / "Sell" / "Config" / "DeCommon" / "version.vr";
}

CStartupServices::ControlFileResult CStartupServices::WriteAmadeusControlFile(
    const std::filesystem::path& file, const CString& version)
{
    std::error_code error;
    // The error-code overload does not throw. A folder that is missing or cannot be examined gives
    // the same result, and no write is tried.
    if (!std::filesystem::is_directory(file.parent_path(), error))
        return ControlFileResult::NoAmadeusFolder;
    // Rewritten at every start from the version alone: a backup would hold nothing worth
    // keeping, and the folder belongs to another program.
    CAtomicFile::Options options;
    options.keepBackup = false;
    int errorNumber = 0;
    const std::string bytes = CLoginDataCache::Encode((version + kControlFileNote).Std());
    return CAtomicFile::Write(file, bytes, options, errorNumber) ? ControlFileResult::Written
                                                                 : ControlFileResult::Failed;
}

CString CStartupServices::BuildStatusPageUrl(const CString& base, const CString& version, const CString& languageCode,
    const CString& entry, const CString& agency)
{
    CString url = base;
    // The base must come without a trailing slash, as one is added here: version 2.1 and language
    // de append "/?app=VR1&version=2.1&lang=de".
    url.AppendFormat(L"/?app=VR1&version=%s&lang=%s", Encoded(version), Encoded(languageCode));
    // Entry and agency are left out entirely when empty, so the page gets no parameter without a
    // value.
    if (!entry.IsEmpty())
        url.AppendFormat(L"&ep=%s", Encoded(entry));
    if (!agency.IsEmpty())
        url.AppendFormat(L"&agent=%s", Encoded(agency));
    return url;
}
