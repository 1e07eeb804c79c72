#pragma once

// The answer of the server's name search: a JSON object (UTF-8) whose "matches" is an array of
// {"id", "name", "detail"} objects; "detail" may be missing. The rows are read in order and the
// reading stops at the first element without a string "id" or "name" (or with text that is no
// valid UTF-8): the rows before it count. An answer without "matches" has no rows; an answer
// that is no JSON at all is refused as a whole.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/CString.h"

struct SNameMatch
{
    CString id;
    CString name;
    CString detail;

    friend bool operator==(const SNameMatch&, const SNameMatch&) = default;
};

class CNameSearchAnswer
{
public:
    // Nothing when the text is no JSON.
    static std::optional<std::vector<SNameMatch>> Parse(std::string_view utf8);
};
