#pragma once

// The user-interface texts of the string tables, in the language the application chose, with
// the application's name put in. The tables are read from `<folder>/<code>.txt` (format in
// common/StringTable.h) on first use and kept for the life of the process; the default folder is
// `res/strings` beside the program.
//
// The language and the edition are process-wide settings made by start-up and the login, and
// may be read from any thread.

#include <filesystem>

#include "platform/CString.h"
#include "platform/WinTypes.h"

enum class AppLanguage
{
    German,
    English,
    French,
    Polish,
    Dutch
};

// The file name stem of a language's table: "de", "en", "fr", "pl", "nl".
const wchar_t* AppLanguageFileCode(AppLanguage language);

void SetAppLanguage(AppLanguage language);  // German until set
AppLanguage GetAppLanguage();

// True in the sibling edition Orvado, whose name then replaces the product's in every text.
void SetOrvadoEdition(bool orvado);
bool IsOrvadoEdition();
// After a login the agent's market names the edition as well: outside Germany, Austria and
// Switzerland the program is Orvado to the agent, in every title and text. The program file's
// edition (IsOrvadoEdition: data folder, update file) stays what it is.
void SetOrvadoMarket(bool orvado);
// Whether texts name the program Orvado: the program file's edition or the agent's market.
bool IsOrvadoName();

// Where the tables are read from; changing it drops the tables read so far.
void SetAppStringFolder(const std::filesystem::path& folder);
std::filesystem::path GetAppStringFolder();

// The text `id` of the current language's table, with the application name put in; the ids are
// named in common/StringIds.h. A missing text (or table) empties `out`, returns false and is written
// to the application log, once per language and id (again after the folder changes).
bool LoadAppString(CString& out, UINT id);
// The text of `id` in the interface language; empty (and logged once) when the table lacks it.
CString LoadAppText(UINT id);
// The same from the table of `module` instead of the current language's.
bool LoadAppStringFrom(CString& out, AppLanguage module, UINT id);

// Puts the application's name in place of "%APPLICATIONNAME%"; where the program is Orvado
// (IsOrvadoName) the product's own name "Velmora" written into a text becomes "Orvado" as well.
void ReplaceApplicationName(CString& text);
// The application's name as windows show it in captions.
CString ApplicationNameText();
