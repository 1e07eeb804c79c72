/*
 * Rebuilds a URL-encoded form body as an HTML page that posts the same fields by itself. Fields
 * splits the body and decodes names and values to raw bytes; AttributeText then reads those bytes
 * as windows-1252 and writes them as escaped UTF-8. The form's accept-charset makes the browser
 * encode the characters back to windows-1252 when it submits.
 */
#include "shell/FormPost.h"

#include "common/LeadingNumber.h"

namespace {

// windows-1252 as browsers decode it: 0x80..0x9F are the typographic characters, the five
// unassigned bytes stand for the control characters of the same number.
const char32_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string Utf8Of(char32_t c)
{
    // Three bytes are enough, as the callers pass table entries or values below 0x100. 0x20AC
    // becomes E2 82 AC.
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string FormDecode(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        // The result is bytes, not yet characters. Output is not scanned again, so "%2B" stays a
        // plus sign and does not turn into a blank.
        if (text[i] == '+') {
            bytes += ' ';
        } else if (const int high = i + 2 < text.size() ? HexDigitValue(static_cast<unsigned char>(text[i + 1])) : -1,
                   low = high >= 0 ? HexDigitValue(static_cast<unsigned char>(text[i + 2])) : -1;
                   text[i] == '%' && low >= 0) {
            // Reached only with two valid hex digits: "%E4" gives the byte 0xE4. An incomplete or
            // invalid escape such as "%4" or "%zz" is copied literally by the branch below.
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// The bytes as windows-1252 characters, escaped for an HTML attribute.
std::string AttributeText(const std::string& bytes)
{
    std::string out;
    for (const char byte : bytes) {
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            // Written as a reference because an HTML parser turns a raw CR into a line feed.
            out += "&#13;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            // One byte is one character in this code page, so bytes can be converted singly.
            out += CFormPost::Windows1252CharacterOf(static_cast<unsigned char>(byte));
            break;
        }
    }
    return out;
}

}  // namespace

std::string CFormPost::Windows1252CharacterOf(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return Utf8Of(kHighControls[byte - 0x80]);
    // Outside the table the byte equals its code point: 0xE4 is U+00E4 and comes out as C3 A4.
    return Utf8Of(byte);
}

std::vector<std::pair<std::string, std::string>> CFormPost::Fields(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    // The start may equal the size, as after a trailing "&"; that pass sees an empty pair, adds
    // nothing and moves the start past the end.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Splitting comes before decoding, so an encoded "%26" or "%3D" remains part of the
            // data. Only the first equals sign separates: "a=b=c" is "a" with "b=c".
            const size_t equals = pair.find('=');
            if (equals == std::string::npos)
                fields.emplace_back(FormDecode(pair), std::string());
            else
                fields.emplace_back(FormDecode(pair.substr(0, equals)), FormDecode(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return fields;
}

std::string CFormPost::SubmittingDocument(const std::string& url, const std::string& body)
{
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
                       "<form method=\"post\" accept-charset=\"windows-1252\" "
                       "enctype=\"application/x-www-form-urlencoded\" action=\"" +
        AttributeText(url) + "\">";
    // Inputs follow the order of the body, and repeated names each keep their own input.
    for (const auto& [name, value] : Fields(body)) {
        html += "<input type=\"hidden\" name=\"" + AttributeText(name) + "\" value=\"" + AttributeText(value) + "\">";
    }
    // The script stands behind the closed form, so all inputs exist when it submits.
    html += "</form><script>document.forms[0].submit();</script></body></html>";
    return html;
}
