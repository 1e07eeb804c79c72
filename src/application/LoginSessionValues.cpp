/*
 * Collects the values of the running session into one struct for the last request of the login,
 * and sorts the server's reply into three outcomes. Gather reads live application state through
 * the references taken at construction, so the application must already have taken the new session
 * over, and both referenced objects must outlive this one. ReadAnswer is static and needs no
 * session.
 */
#include "application/LoginSessionValues.h"

#include <cwchar>

#include "application/OfferViewApp.h"
#include "common/IniReaders.h"
#include "common/UserSection.h"
#include "net/UrlDirectory.h"
#include "platform/Profile.h"

namespace {

// Serves both when the profile lacks the key and when no profile is open, so the request carries
// the same text in either case.
constexpr const wchar_t* kDefaultRsKuerzel = L";;;;;;;;;;;;;;;";
constexpr const wchar_t* kSessionValuesAccepted = L"OK";
constexpr const wchar_t* kServerErrorPrefix = L"ERROR";

}  // namespace

CLoginSessionValues::CLoginSessionValues(const COfferViewApp& app, const CUrlDirectory& directory)
    : m_app(app)
    , m_directory(directory)
{ }

SSessionValues CLoginSessionValues::Gather(const CString& mergerIp) const
{
    const CString& country = m_app.Agent().m_strCountry;
    const CString& language = m_app.Program().m_strLanguage;
    SSessionValues values;
    m_directory.GetPath(URLID_API_LITTLEJOBS, values.path, country, language);
    values.sessionId = m_app.Agent().SessionId();
    values.features = m_app.Switches().m_dwFeatures;
    values.switches = m_app.Switches().m_dwSwitches;
    values.switches2 = m_app.Switches().m_dwSwitches2;
    values.installedClients = m_app.Switches().m_dwInstalledClients;
    values.irisFlags = CString(m_app.ReferenceData().m_irisFlags.ToString());
    values.bauesp = m_app.ReferenceData().m_strBauesp;
    const CProfile* profile = CProfile::IsOpen() ? &CProfile::Instance() : nullptr;
    const CString userSection = UserSection(m_app.Agent().m_strUserName);
    values.rsKuerzel = profile != nullptr ? profile->GetString(userSection, L"RSKuerzel", kDefaultRsKuerzel)
                                          : CString(kDefaultRsKuerzel);
    m_directory.GetUrl(URLID_DRAVON_PAGINAR2, values.paginarUrl, country, language);
    m_directory.GetUrl(URLID_DMC, values.serviceCenterUrl, country, language);
    if (values.installedClients != 0) {
        COfferViewApp::WriteLog(L"Midoffice IRISPlus Export aktiviert.");
        CString bosysName;
        // A failed read is only logged: bosysName keeps its initial value and the gathering goes
        // on.
        if (ReadBosysIniValue(L"Bosys_Name=", bosysName)) {
            values.bosysName = bosysName;
            CString line;
            line.Format(L"Bosys Ini gefunden und Lokalennamen (%s) ausgelesen.", bosysName);
            COfferViewApp::WriteLog(line);
        } else {
            COfferViewApp::WriteLog(L"Fehler beim Lesen der Bosys Ini.");
        }
    } else {
        COfferViewApp::WriteLog(L"Midoffice IRISPlus Export deaktiviert.");
    }
    values.mergerIp = mergerIp;
    return values;
}

CLoginSessionValues::EAnswer CLoginSessionValues::ReadAnswer(const CString& answer)
{
    // Trim changes the string in place, so it works on a copy of the caller's answer.
    CString trimmed = answer;
    trimmed.Trim();
    if (trimmed.CompareNoCase(kSessionValuesAccepted) == 0)
        return EAnswer::Accepted;
    // Only the beginning counts here, while the acceptance above needs the whole text: "error 12"
    // is cut to "error" and matches, but "OK 1" ends as Unreadable. A shorter text such as "ERR"
    // is compared whole and does not match, nor does an empty answer.
    if (trimmed.Left(static_cast<int>(std::wcslen(kServerErrorPrefix))).CompareNoCase(kServerErrorPrefix) == 0)
        return EAnswer::SessionUnknown;
    return EAnswer::Unreadable;
}
