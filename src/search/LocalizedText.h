#pragma once

// A text of a dialog layout in the five interface languages. The search dialogs that are built in
// code keep their labels in tables of these, as each language once had a layout of its own.

#include "app/AppStrings.h"

struct SLocalizedText
{
    const wchar_t* de = L"";
    const wchar_t* en = L"";
    const wchar_t* fr = L"";
    const wchar_t* pl = L"";
    const wchar_t* nl = L"";

    const wchar_t* In(AppLanguage language) const
    {
        switch (language) {
        case AppLanguage::English:
            return en;
        case AppLanguage::French:
            return fr;
        case AppLanguage::Polish:
            return pl;
        case AppLanguage::Dutch:
            return nl;
        case AppLanguage::German:
            break;
        }
        return de;
    }
    // In the interface language.
    const wchar_t* Current() const { return In(GetAppLanguage()); }
};
