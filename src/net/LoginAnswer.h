#pragma once

// Reading the answers of the login chain: the login answer (JSON, or an error text "ERROR: n"
// with an optional "#" detail), the values the login check takes from it, and the answer of
// the ServiceCenter restore ("SC-COUNT:n").
//
// Answers are untrusted: every reader survives any text. The getters marked "strict" raise the
// JSON path errors (std::logic_error family, see net/JsonPath.h) for a missing or mistyped
// value; the login check turns those into its "incomplete login data" abort.

#include <json/json.h>

#include <optional>
#include <vector>

#include "net/WebTab.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SLoginErrorAnswer
{
    int number = 0;
    CString detail;  // the second "#"-separated field; never shown to the agent
};

class CLoginAnswer
{
public:
    static constexpr int DefaultMaxVaCount = 512;
    // The error number of unknown credentials ("ERROR: 3").
    static constexpr int ErrorUnknownLogin = 3;

    // The answer as JSON; nothing when it is no JSON. The text is read as UTF-8 (comments
    // allowed), so names beyond Latin-1 arrive whole.
    static std::optional<Json::Value> Parse(const CString& answer);

    // "ERROR: " and a decimal number, optionally followed by "#" fields.
    static std::optional<SLoginErrorAnswer> ParseError(const CString& answer);
    // The string-table text of an error number (4440 for every number without its own text).
    static UINT ErrorTextId(int number);

    static int ResetLevel(const Json::Value& answer);
    // ".user.name" with the server's URL escapes undone.
    static CString UserName(const Json::Value& answer);
    static CString AgencyName(const Json::Value& answer);
    static bool IsLocked(const Json::Value& answer);    // strict
    static CString Country(const Json::Value& answer);  // strict
    static int MaxVaCount(const Json::Value& answer);
    static unsigned BwbMusterCount(const Json::Value& answer);
    // ".update.lastversion" as text; empty when it is no text.
    static CString LastVersionText(const Json::Value& answer);
    // The web tabs of ".static_websites"; an element without a text ".url" and ".title" is
    // skipped.
    static std::vector<WEBTAB> StaticWebsites(const Json::Value& answer);

    // The number after "SC-COUNT:" at the start of the restore answer; false (count untouched)
    // when the answer does not begin so or the number does not fit.
    static bool ReadServiceCenterCount(const CString& answer, int& count);

private:
    // A decimal int at `start` as swscanf's "%d" reads it (blanks, sign, digits); false when
    // no digit follows or the number leaves int's range.
    static bool ReadDecimal(const CString& text, int start, int& value);
};
