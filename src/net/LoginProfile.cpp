/*
 * Moves the login dialog's values between SLoginFields, the profile and the protected store, and
 * answers how the dialog should look and start. Names and switches pass through ProfileString and
 * ProfileInt, which fall back to a default while no profile is open; the password takes its own
 * way through LoadPassword and StorePassword. The edition chosen in the constructor decides the
 * section of the names and the password, while the switches lie in sections common to both. Failed
 * access to the keyring is remembered in the object, so KeyringWasUnavailable is meaningful only
 * after a load or store.
 */
#include "net/LoginProfile.h"

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "net/NetStringIds.h"
#include "net/UrlEscaping.h"
#include "platform/Profile.h"

namespace {

constexpr const wchar_t* kPasswordName = L"Pass";
constexpr const wchar_t* kGerman = L"LANG_GERMAN";

}  // namespace

// The store is held by reference, not copied, so it must outlive this object; DefaultStore meets
// this with a static one.
CLoginProfile::CLoginProfile(bool orvadoEdition, const CProtectedStore& store)
    : m_orvado(orvadoEdition)
    , m_store(store)
{ }

const CProtectedStore& CLoginProfile::DefaultStore()
{
    static const CProtectedStore store;
    return store;
}

void CLoginProfile::LoadFields(SLoginFields& fields) const
{
    // When "SAVE" is 0 or absent, the texts and the automatic box in `fields` keep what the caller
    // put there.
    fields.retainSettings = ProfileInt(SaveSection, L"SAVE", 0) != 0;
    if (!fields.retainSettings)
        return;
    LoadCredentials(fields);
    fields.autoLogin = ProfileInt(InitSection, L"AutoLogin", 0) != 0;
}

void CLoginProfile::LoadCredentials(SLoginFields& fields) const
{
    fields.userName = ProfileString(LoginSection(), L"Name", L"");
    fields.agency = ProfileString(LoginSection(), L"Agent", L"");
    fields.password = LoadPassword();
}

void CLoginProfile::StoreAfterLogin(const SLoginFields& fields) const
{
    // This also guards the Instance() call below and keeps the password from being stored when
    // there is no profile to go with it.
    if (!CProfile::IsOpen())
        return;
    CProfile& profile = CProfile::Instance();
    if (fields.retainSettings) {
        profile.WriteString(LoginSection(), L"Name", fields.userName);
        profile.WriteString(LoginSection(), L"Agent", fields.agency);
        StorePassword(fields.password);
        profile.WriteInt(InitSection, L"AutoLogin", fields.autoLogin ? 1 : 0);
    }
    // Written with either state of the box, since LoadFields reads this switch first and goes on
    // to the remembered values only when it is set.
    profile.WriteInt(SaveSection, L"SAVE", fields.retainSettings ? 1 : 0);
}

void CLoginProfile::StoreAutomaticLogin(const SLoginFields& fields) const
{
    if (!CProfile::IsOpen())
        return;
    CProfile& profile = CProfile::Instance();
    profile.WriteString(LoginSection(), L"Name", fields.userName);
    profile.WriteString(LoginSection(), L"Agent", fields.agency);
    StorePassword(fields.password);
    profile.WriteInt(InitSection, L"AutoLogin", 1);
    profile.WriteInt(SaveSection, L"SAVE", 1);
}

CString CLoginProfile::UserLabel() const
{
    return ProfileString(InitSection, L"FeldBenutzer", StringResource(IDS_LOGIN_FIELD_USER));
}

CString CLoginProfile::PasswordLabel() const
{
    return ProfileString(InitSection, L"FeldPasswort", StringResource(IDS_LOGIN_FIELD_PASSWORD));
}

CString CLoginProfile::AgencyLabel() const
{
    return ProfileString(InitSection, L"FeldAgentur", StringResource(IDS_LOGIN_FIELD_AGENCY));
}

CString CLoginProfile::UserNameInMessage() const
{
    // Reads the same entry as UserLabel but with another default, so a label set in the profile
    // appears in both places while the built-in wording can differ.
    return ProfileString(InitSection, L"FeldBenutzer", StringResource(IDS_LOGIN_USER_IN_MESSAGE));
}

CString CLoginProfile::PasswordNameInMessage() const
{
    return ProfileString(InitSection, L"FeldPasswort", StringResource(IDS_LOGIN_PASSWORD_IN_MESSAGE));
}

bool CLoginProfile::IsPasswordMasked() const
{
    return ProfileInt(InitSection, L"PasswortSterne", 1) != 0;
}

bool CLoginProfile::IsStatusButtonShown() const
{
    // A missing entry counts as German, because the default is the value compared with.
    return ProfileString(InitSection, L"Sprache", kGerman) == kGerman;
}

CString CLoginProfile::HotlineText(const CString& fallback) const
{
    CString hotline = ProfileString(L"", L"Hotline", fallback);
    UrlUnescapeSpecialChars(hotline);
    // Runs after the unescaping, so doubled ampersands that only appear through it are reduced
    // too: "A && B" becomes "A & B".
    hotline.Replace(L"&&", L"&");
    return hotline;
}

// A login that is not interactive is automatic regardless of the profile. Otherwise "AutoLogin"
// decides: 0 gives the dialog, 1 gives the automatic login only if a user name is stored, and any
// other number, such as 2, gives it without looking at the name.
bool CLoginProfile::UseAutomaticLogin(bool interactiveLogin) const
{
    if (!interactiveLogin)
        return true;
    const int automatic = ProfileInt(InitSection, L"AutoLogin", 0);
    if (automatic != 0 && automatic != 1)
        return true;
    return automatic == 1 && !ProfileString(LoginSection(), L"Name", L"").IsEmpty();
}

CString CLoginProfile::LoadPassword() const
{
    CString password;
    // Only an unreachable store sets the flag and is logged; other outcomes go back to the caller
    // as whatever `password` then holds. The flag is mutable because loading and storing are
    // const, and nothing in this class resets it.
    if (m_store.Get(LoginSection(), kPasswordName, password) == CProtectedStore::Status::Unavailable) {
        m_keyringUnavailable = true;
        WriteApplicationLog(L"Kennwortspeicher nicht erreichbar: das Passwort muss eingegeben werden.", false, false);
    }
    return password;
}

void CLoginProfile::StorePassword(const CString& password) const
{
    if (m_store.Put(LoginSection(), kPasswordName, password) == CProtectedStore::Status::Unavailable) {
        m_keyringUnavailable = true;
        WriteApplicationLog(L"Kennwortspeicher nicht erreichbar: das Passwort wird nicht gespeichert.", false, false);
    }
}

CString CLoginProfile::ProfileString(const wchar_t* section, const wchar_t* name, const CString& defaultValue)
{
    return CProfile::IsOpen() ? CProfile::Instance().GetString(section, name, defaultValue) : defaultValue;
}

int CLoginProfile::ProfileInt(const wchar_t* section, const wchar_t* name, int defaultValue)
{
    return CProfile::IsOpen() ? CProfile::Instance().GetInt(section, name, defaultValue) : defaultValue;
}

CString CLoginProfile::StringResource(UINT id)
{
    CString text;
    LoadAppString(text, id);
    return text;
}
