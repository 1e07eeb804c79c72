/*
 * Finds the market code of a language key by an exact scan of a four-row table that is built once
 * and handed out by reference.
 */
#include "common/LanguageTable.h"

const std::array<CLanguageTable::Row, 4>& CLanguageTable::Rows()
{
    static const std::array<Row, 4> rows{{
        {L"DE", L"LANG_GERMAN"},
        {L"FR", L"LANG_FRENCH"},
        {L"PL", L"LANG_POLISH"},
        {L"GB", L"LANG_ENGLISH"},
    }};
    return rows;
}

CString CLanguageTable::CodeOfLanguageKey(const CString& languageKey)
{
    for (const Row& row : Rows()) {
        if (languageKey == row.languageKey)
            return row.code;
    }
    return {};
}
