/*
 * Holds an editable copy of the application's search defaults and two of its switch bits. FromApp
 * fills the copy, the read and text helpers convert the page's fields, and Save merges it back.
 * Until Save runs, the application sees none of the edits.
 */
#include "application/DefaultSearchSettings.h"

#include <limits>

#include "application/OfferViewApp.h"
#include "common/LeadingNumber.h"
#include "common/SwitchBits.h"
#include "platform/Profile.h"

CDefaultSearchSettings CDefaultSearchSettings::FromApp(const COfferViewApp& app)
{
    CDefaultSearchSettings settings;
    settings.defaults = app.UserDefaults();
    settings.applyOnClear = (app.Switches().m_dwSwitches & kApplyOnClear) != 0;
    settings.applyOnNewCustomer = (app.Switches().m_dwSwitches & kApplyOnNewCustomer) != 0;
    return settings;
}

void CDefaultSearchSettings::Clear(bool forceFirstSet)
{
    defaults = SUserDefaults();
    if (forceFirstSet)
        defaults.operatorSetBits |= 1;
    applyOnClear = false;
    applyOnNewCustomer = false;
}

int CDefaultSearchSettings::ReadPrice(const CString& text)
{
    return ReadLeadingInt(text.Std());
}

CString CDefaultSearchSettings::PriceText(int price)
{
    CString text;
    if (price != 0)
        text.Format(L"%d", price);
    return text;
}

unsigned CDefaultSearchSettings::ReadDuration(const CString& text)
{
    unsigned long long value = 0;
    for (const wchar_t ch : text.Std()) {
        if (ch < L'0' || ch > L'9')
            break;
        value = value * 10 + static_cast<unsigned>(ch - L'0');
        // Checked after each digit, so value is at most 4294967295 before the next multiplication
        // and the 64-bit product cannot overflow. "4294967296" returns the maximum at its last
        // digit.
        if (value > std::numeric_limits<unsigned>::max())
            return std::numeric_limits<unsigned>::max();
    }
    return static_cast<unsigned>(value);
}

CString CDefaultSearchSettings::DurationText(unsigned duration)
{
    CString text;
    if (duration != 0)
        text.Format(L"%u", duration);
    return text;
}

DWORD CDefaultSearchSettings::SwitchesAfterSave(DWORD switches) const
{
    // All three bits are cleared first, so a choice switched off really disappears; other bits
    // pass through. With only applyOnClear set and non-empty defaults, 0x39 becomes 0x29.
    switches &= ~(kDefaultsSet | kApplyOnClear | kApplyOnNewCustomer);
    if (applyOnClear)
        switches |= kApplyOnClear;
    if (applyOnNewCustomer)
        switches |= kApplyOnNewCustomer;
    if (!(defaults == SUserDefaults()))
        switches |= kDefaultsSet;
    return switches;
}

bool CDefaultSearchSettings::Save(COfferViewApp& app) const
{
    // A reference into the application: the next assignment changes its switch word, and the
    // profile write below takes its check box bits from the new value. Both stay changed when the
    // profile refuses.
    DWORD& switches = app.MutableSwitches().m_dwSwitches;
    switches = SwitchesAfterSave(switches);
    app.MutableUserDefaults() = defaults;
    const bool written = defaults.Save(CProfile::Instance(), app.Agent().m_strUserName,
        static_cast<int>(switches & SUserDefaults::CheckBoxBits), app.GetPrimaryScreenWidth());
    return written;
}
