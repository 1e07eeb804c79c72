#pragma once

// Short explanatory texts per travel type in several languages, sent once per login in the
// reference-data line "tkt=". The offers grid shows them as tooltips of its travel-type column.
//
// Wire format (one line; parsing stops at the first line feed):
//   <count>#<key1>|<key2>|<lang>:<text>[;<lang>:<text>...][#<key1>|...]
// The count is at least 1. Language ids are "a"-"z" only. A backslash makes the next "\", "|",
// "#" or ";" literal (before any other character it is reported and dropped). In keys "#", ";"
// and ":" are ordinary; in texts "|" and ":" are. Every "&" of a text is stored doubled, so the
// tooltip shows one. A part may hold 1018 characters; a longer one is reported and skipped up to
// the next separator. The data must end inside a text: anything else discards the whole parse.
//
// Problems are collected in a message text that lasts for the program's life; the loader logs
// it when a parse fails. UI thread only.

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/CString.h"

class CTravelTypTooltips
{
public:
    // Empties the texts; the messages stay.
    void Clear();
    // True when the data was complete; false empties the texts.
    bool Parse(std::wstring_view text);
    std::optional<CString> GetText(const CString& key1, const CString& key2, const CString& language) const;
    CString GetMessages() const;

    std::size_t GetCount() const { return m_texts.size(); }

private:
    bool ReadHeader(std::wstring_view text, std::size_t& pos);

    std::map<std::wstring, std::wstring> m_texts;  // "key1\key2\lang" -> text
    std::wostringstream m_messages;
};
