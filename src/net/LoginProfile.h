#pragma once

// The login dialog's values in the profile and the protected store: the remembered user name
// and agency code ("Name", "Agent" in "LOGIN", or "VR_LOGIN" in the sibling edition), the
// remembered password (protected store under the same section and "Pass", never the profile),
// the check boxes ("LOGIN"/"SAVE" in both editions, "Initialisierung"/"AutoLogin") and the
// texts the dialog shows (field labels, the hotline).
//
// Without a profile nothing is read or written. Without a keyring the password is neither
// stored nor found, and the agent types it again.

#include "net/LoginFields.h"
#include "platform/CString.h"
#include "platform/ProtectedStore.h"

class CLoginProfile
{
public:
    static constexpr const wchar_t* SaveSection = L"LOGIN";
    static constexpr const wchar_t* InitSection = L"Initialisierung";

    explicit CLoginProfile(bool orvadoEdition, const CProtectedStore& store = DefaultStore());

    // The section of "Name", "Agent" and the password.
    const wchar_t* LoginSection() const { return m_orvado ? L"VR_LOGIN" : L"LOGIN"; }

    // The dialog's start: the retain box from "SAVE"; when it is set, also the remembered
    // texts and the automatic box.
    void LoadFields(SLoginFields& fields) const;
    // The automatic login's start: the remembered texts, each empty when absent.
    void LoadCredentials(SLoginFields& fields) const;
    // After an accepted login answer: with the retain box the texts, the password and the
    // automatic box; the retain box itself in any case.
    void StoreAfterLogin(const SLoginFields& fields) const;
    // The automatic login remembers its input at every step, with both boxes set.
    void StoreAutomaticLogin(const SLoginFields& fields) const;

    // Field labels of the dialog ("FeldBenutzer", "FeldPasswort", "FeldAgentur"). An empty
    // agency label hides the agency field.
    CString UserLabel() const;
    CString PasswordLabel() const;
    CString AgencyLabel() const;
    bool IsAgencyFieldShown() const { return !AgencyLabel().IsEmpty(); }
    // The names of the fields in the missing-input message.
    CString UserNameInMessage() const;
    CString PasswordNameInMessage() const;
    // "PasswortSterne": false shows the password in clear.
    bool IsPasswordMasked() const;
    // The status link is for German users only.
    bool IsStatusButtonShown() const;
    // The hotline text of the profile (or `fallback`), with the server's URL escapes undone.
    CString HotlineText(const CString& fallback) const;

    // Whether a load or store of the password found no keyring, so the agent must be told.
    bool KeyringWasUnavailable() const { return m_keyringUnavailable; }

    // The idle handler's choice: the automatic login instead of the login dialog.
    bool UseAutomaticLogin(bool interactiveLogin) const;

    static const CProtectedStore& DefaultStore();

private:
    CString LoadPassword() const;
    void StorePassword(const CString& password) const;
    static CString ProfileString(const wchar_t* section, const wchar_t* name, const CString& defaultValue);
    static int ProfileInt(const wchar_t* section, const wchar_t* name, int defaultValue);
    static CString StringResource(UINT id);

    bool m_orvado;
    const CProtectedStore& m_store;
    mutable bool m_keyringUnavailable = false;
};
