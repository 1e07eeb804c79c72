#pragma once

// The agent's frequent search criteria as the settings page edits them: a copy of the search
// defaults, the two "apply when" choices of switch word 0, and the rules of the page's fields
// (numbers typed as text, the duration range). Saving replaces the application's defaults, sets
// the switch bits the search bars read and writes the profile.

#include "common/UserDefaults.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferViewApp;

class CDefaultSearchSettings
{
public:
    // Switch word 0: apply the defaults on "Eingaben leeren", on a new customer; defaults set.
    static constexpr DWORD kApplyOnClear = 0x8;
    static constexpr DWORD kApplyOnNewCustomer = 0x10;
    static constexpr DWORD kDefaultsSet = 0x20;

    SUserDefaults defaults;
    bool applyOnClear = false;
    bool applyOnNewCustomer = false;

    static CDefaultSearchSettings FromApp(const COfferViewApp& app);

    // "Eingaben leeren" on the page: empty defaults, both apply choices off; with the session's
    // first-set feature set 1 stays chosen.
    void Clear(bool forceFirstSet);

    // A price field: empty or no leading digits is 0; 0 shows as an empty field.
    static int ReadPrice(const CString& text);
    static CString PriceText(int price);
    // A duration field: decimal digits up to the first other character; a number beyond the
    // range gives 4294967295, as the field is unsigned.
    static unsigned ReadDuration(const CString& text);
    static CString DurationText(unsigned duration);

    // Switch word 0 after saving these settings into `switches`.
    DWORD SwitchesAfterSave(DWORD switches) const;
    // Writes the defaults and switches to the application and the profile; false when the
    // profile refused a value.
    bool Save(COfferViewApp& app) const;
};
