#pragma once

// A small RTF filler: an RTF template with placeholders in angle brackets ("<LastName>"), each
// replaced by its value escaped for RTF. The customer-data dialog fills its customer sheet with
// it. Texts are narrow (Windows-1252, what the template declares); every character outside
// ASCII is written as a Unicode control word, so nothing depends on the code page.

#include <string>

#include "platform/CString.h"

class CRtfTemplate
{
public:
    // The customer sheet: name in bold, address, then phone numbers and e-mail on tab stops.
    // The labels are placeholders too ("<PhoneLabel>", "<MobileLabel>", "<EMailLabel>"): they
    // are texts of the agent's language.
    static const char* const kCustomerSheet;

    explicit CRtfTemplate(std::string rtfTemplate);

    // Replaces every "<name>" in the text by the escaped value.
    void SetField(const CString& name, const CString& value);
    const std::string& Text() const { return m_text; }

    // Backslash and braces get a backslash in front; every UTF-16 unit above 127 becomes
    // "\uN?" with N its signed 16-bit value (RTF reads the number as a signed short: "€" stays
    // 8364, a unit above 32767 is written below zero); a zero unit is dropped (it would end the
    // stream); everything else is the same byte.
    static std::string Escape(const CString& value);

    // Streams the filled text in pieces of at most `size` bytes, as a rich edit control reads
    // it: returns the number of bytes copied; at the end a terminating zero is copied and
    // counted once; after it, 0.
    int Read(char* buffer, int size);

private:
    std::string m_template;
    std::string m_text;
    std::size_t m_readPosition = 0;
};
