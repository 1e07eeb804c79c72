/*
 * Fills an RTF template and hands the result out in pieces. SetField replaces placeholders in a
 * working copy with values passed through Escape, and Read then copies that text out from a stored
 * position. Set the fields before the first Read, since the position is an offset into the text
 * that SetField changes.
 */
#include "export/RtfTemplate.h"

#include <algorithm>
#include <cstring>

const char* const CRtfTemplate::kCustomerSheet =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 MS Shell Dlg 2;}}\\viewkind4\\uc1"
    "\\pard\\sa200\\sl276\\slmult1\\lang7\\b\\f0\\fs18 <FirstName> <LastName>\\b0\\line <Street>\\line <ZipCode> "
    "<Location>\\par\\pard\\sa200\\sl276\\slmult1\\tx852 <PhoneLabel>\\tab <Telephone>\\line <MobileLabel>\\tab "
    "<MobilePhone>\\line <EMailLabel>\\tab <EMail>\\par}";

// The working copy is made from the member, because the parameter has been moved from by then.
// This relies on m_template being declared before m_text.
CRtfTemplate::CRtfTemplate(std::string rtfTemplate)
    : m_template(std::move(rtfTemplate))
    , m_text(m_template)
{ }

std::string CRtfTemplate::Escape(const CString& value)
{
    std::u16string units;
    for (int i = 0; i < value.GetLength(); ++i) {
        const char32_t c = static_cast<char32_t>(value[i]);
        // Values beyond Unicode and lone surrogates have no valid UTF-16 form and are dropped.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        if (c > 0xFFFF) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    std::string out;
    for (const char16_t unit : units) {
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit > 127) {
            out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
        } else if (unit != 0) {  // a zero byte would end the stream
            out += static_cast<char>(unit);
        }
    }
    return out;
}

void CRtfTemplate::SetField(const CString& name, const CString& value)
{
    std::string placeholder = "<";
    for (int i = 0; i < name.GetLength(); ++i)
        placeholder += static_cast<char>(name[i] < 128 ? name[i] : L'?');
    placeholder += ">";
    const std::string escaped = Escape(value);
    // The search goes on behind the inserted value, so a value that contains its own placeholder
    // is not replaced again without end.
    for (std::size_t pos = m_text.find(placeholder); pos != std::string::npos;
         pos = m_text.find(placeholder, pos + escaped.size()))
        m_text.replace(pos, placeholder.size(), escaped);
}

int CRtfTemplate::Read(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0 || m_readPosition > m_text.size())
        return 0;
    const std::size_t left = m_text.size() - m_readPosition;
    // Strictly less, so there is room for the terminating zero. Ten bytes read with size 4 return
    // 4, 4, 3 and 0; with size 5 they return 5, 5, 1 and 0.
    if (left < static_cast<std::size_t>(size)) {
        std::memcpy(buffer, m_text.data() + m_readPosition, left);
        buffer[left] = '\0';
        // One past the end marks the zero as delivered, and the check at the top then returns 0.
        m_readPosition = m_text.size() + 1;
        return static_cast<int>(left + 1);
    }
    std::memcpy(buffer, m_text.data() + m_readPosition, static_cast<std::size_t>(size));
    m_readPosition += static_cast<std::size_t>(size);
    return size;
}
