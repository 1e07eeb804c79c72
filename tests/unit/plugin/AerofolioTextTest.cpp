// The texts of the flight booking form's browser side: the form post of the session token and
// the offer handed to the page.
#include "plugin/core/AerofolioText.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

namespace {

using aerofolio::FormUrlEncodeUtf8;
using aerofolio::JsonEscape;
using aerofolio::OfferJson;

// These tests feed UTF-16 texts to the form encoder and the JSON writer and compare the UTF-8
// results byte for byte. The offer is checked twice: once as exact text and once read back through
// JsonCpp by this helper, which reports the parser's errors and the text itself. The last two
// tests cover the name chosen for a selector and the origin cut from an address.
Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors << "\n" << text;
    return value;
}

TEST(AerofolioFormPost, EncodesUtf8BytesAsAFormField)
{
    // Encoding works on UTF-8 bytes: U+00E4 becomes C3 A4 and so %C3%A4, while U+1F600, two units
    // in UTF-16, becomes one sequence of four bytes. A space turns into a plus, which is why a
    // real plus must be written as %2B.
    const struct
    {
        std::u16string text;
        std::string encoded;
    } cases[] = {
        {u"a b&\u00e4", "a+b%26%C3%A4"},
        {u"AZaz09-._~", "AZaz09-._~"},
        {u"*+/=?%", "%2A%2B%2F%3D%3F%25"},
        {u"\U0001F600", "%F0%9F%98%80"},
        {u"\r\n", "%0D%0A"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormUrlEncodeUtf8(c.text), c.encoded);
    // The "=" and "&" inside the token are encoded, so the only bare "=" left is the one after the
    // field name.
    EXPECT_EQ(aerofolio::SessionPostBody(u"k=1&x y"), "SID=k%3D1%26x+y");
}

TEST(AerofolioOfferJson, EscapesWithTheJsonWriter)
{
    const struct
    {
        std::u16string text;
        std::string escaped;
    } cases[] = {
        {u"a\tb\u0001c", "a\\tb\\u0001c"},
        {u"\u00e4/", "\xC3\xA4/"},
        {u"\"\\", "\\\"\\\\"},
        {u"\b\f\n\r", "\\b\\f\\n\\r"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonEscape(c.text), c.escaped);
}

TEST(AerofolioOfferJson, WritesSixMembersOnePerLine)
{
    aerofolio::SOfferFields offer;
    offer.sessionId = u"vak-1";
    offer.offerId = u"4711";
    offer.travellers = u"25;25;8;";
    offer.showPriceDetails = 1;
    offer.xmlModus = 2;
    offer.showInvoicePriceDetails = 0;
    // The comparison fixes the order of the members, the indent of one space and the missing line
    // break at the end. The number 2 in xmlModus comes out as a name, while the other two numbers
    // stay numbers.
    EXPECT_EQ(OfferJson(offer),
        "{\n"
        " \"SessionId\" : \"vak-1\",\n"
        " \"OfferId\" : \"4711\",\n"
        " \"Travellers\" : \"25;25;8;\",\n"
        " \"showPriceDetails\" : 1,\n"
        " \"XmlModus\" : \"SAIR\",\n"
        " \"ShowInvoicePriceDetails\" : 0\n"
        "}");
}

TEST(AerofolioOfferJson, StaysValidJsonForEveryText)
{
    // Control characters, quotes and characters beyond the BMP all come back unchanged.
    aerofolio::SOfferFields offer;
    offer.sessionId = u"s\u0001\u007f\"\\";
    offer.offerId = u"o\u001f\U0001F600";
    offer.travellers = u"\u00e4\n25";
    const Json::Value parsed = ParseJson(OfferJson(offer));
    EXPECT_EQ(parsed["SessionId"].asString(), "s\x01\x7f\"\\");
    // The surrogate pair must be joined into one four-byte character; two separately encoded
    // halves would not be valid UTF-8.
    EXPECT_EQ(parsed["OfferId"].asString(), "o\x1f\xF0\x9F\x98\x80");
    EXPECT_EQ(parsed["Travellers"].asString(), "\xC3\xA4\n25");
    // JSON knows no \x escape, so a strict parser would refuse a text that holds one.
    EXPECT_EQ(OfferJson(offer).find("\\x"), std::string::npos);
}

TEST(AerofolioOfferJson, NamesTheKindOfTheSelector)
{
    const struct
    {
        int selector;
        // Only 1 and 2 have names; values on either side, negative ones included, fall back to
        // UNKNOWN.
        const char* text;
    } cases[] = {{1, "SE3FLIGHT"}, {2, "SAIR"}, {0, "UNKNOWN"}, {3, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const auto& c : cases)
        EXPECT_STREQ(aerofolio::XmlModusText(c.selector), c.text) << c.selector;
}

TEST(AerofolioOrigin, ComparesSchemeHostAndPort)
{
    // The port belongs to the origin; path and query are cut off.
    EXPECT_EQ(aerofolio::OriginOf("https://127.0.0.1:8443/a/b?x"), "https://127.0.0.1:8443");
    // Scheme and host are lower-cased, so two spellings of one address compare equal.
    EXPECT_EQ(aerofolio::OriginOf("HTTPS://Host.Example/x"), "https://host.example");
    // An address with a user part gets no origin at all, rather than that of the host behind the
    // "@".
    EXPECT_EQ(aerofolio::OriginOf("https://user@evil.example/"), "");
    EXPECT_EQ(aerofolio::OriginOf("about:blank"), "");
    EXPECT_EQ(aerofolio::OriginOf("aerofolio-bridge://call/x"), "");
}

}  // namespace
