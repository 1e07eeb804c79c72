/*
 * Converts the host's UTF-16 texts into the bytes that the form server and its page receive. Utf8
 * is the common first step: the form encoder works on its bytes, and the JSON texts pass through
 * it before the library quotes them. OriginOf stands apart and cuts an address down to its origin.
 * Nothing here keeps state between calls.
 */
#include "plugin/core/AerofolioText.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <cctype>

namespace aerofolio {

std::string Utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and the extra increment skips the
        // second half. A high surrogate at the end of the text has no partner and falls to the
        // replacement below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC takes this branch and becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

std::string QuotedJson(std::u16string_view text)
{
    Json::StreamWriterBuilder builder;
    builder["emitUTF8"] = true;
    builder["indentation"] = "";
    return Json::writeString(builder, Json::Value(Utf8(text)));
}

}  // namespace

std::string FormUrlEncodeUtf8(std::u16string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char byte : Utf8(text)) {
        // isalnum depends on the locale, so the range check keeps bytes of multi-byte characters
        // out: "ü" is C3 BC and becomes %C3%BC.
        if (std::isalnum(byte) != 0 && byte < 0x80) {
            out += static_cast<char>(byte);
        } else if (byte == ' ') {
            out += '+';
        } else if (byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string SessionPostBody(std::u16string_view token)
{
    return FormUrlEncodeUtf8(u"SID") + "=" + FormUrlEncodeUtf8(token);
}

std::string JsonEscape(std::u16string_view text)
{
    const std::string quoted = QuotedJson(text);
    // Even an empty text is written as two quotes, so the length never drops below zero.
    return quoted.substr(1, quoted.size() - 2);
}

const char* XmlModusText(std::int32_t xmlModus)
{
    switch (xmlModus) {
    case 1:
        return "SE3FLIGHT";
    case 2:
        return "SAIR";
    default:
        return "UNKNOWN";
    }
}

std::string OfferJson(const SOfferFields& offer)
{
    std::string json = "{\n";
    json += " \"SessionId\" : " + QuotedJson(offer.sessionId) + ",\n";
    json += " \"OfferId\" : " + QuotedJson(offer.offerId) + ",\n";
    json += " \"Travellers\" : " + QuotedJson(offer.travellers) + ",\n";
    json += " \"showPriceDetails\" : " + std::to_string(offer.showPriceDetails) + ",\n";
    // The mode text needs no escaping because it is one of three fixed words; the host's own texts
    // go through QuotedJson.
    json += " \"XmlModus\" : \"" + std::string(XmlModusText(offer.xmlModus)) + "\",\n";
    json += " \"ShowInvoicePriceDetails\" : " + std::to_string(offer.showInvoicePriceDetails) + "\n";
    json += "}";
    return json;
}

std::string OriginOf(std::string_view url)
{
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t start = 0;
    if (lower.rfind("https://", 0) == 0)
        start = 8;
    else if (lower.rfind("http://", 0) == 0)
        start = 7;
    else
        return {};
    // Without a path, query or fragment this is npos and the whole text is kept. The port stays,
    // so Host:8443/a leaves host:8443, and an explicit default port differs from none.
    const std::size_t end = lower.find_first_of("/?#", start);
    std::string origin = lower.substr(0, end);
    // An empty host or user information before the host gives no origin, so a name in front of "@"
    // cannot pass for the host.
    if (origin.size() == start || origin.find('@') != std::string::npos)
        return {};
    return origin;
}

}  // namespace aerofolio
