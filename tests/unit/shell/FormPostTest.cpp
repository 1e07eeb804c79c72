// The document that posts a form body: fields decoded, bytes kept through windows-1252.
#include "shell/FormPost.h"

#include <gtest/gtest.h>

namespace {

TEST(FormPost, FieldsAreDecodedPairs)
{
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The body is split before it is decoded, so the comma from %2C stays inside its value. A name
    // without "=" gets an empty value, and the empty piece between two "&" gives no field.
    EXPECT_EQ(CFormPost::Fields("a=1&b=x%2Cy&c=two+words&flag&&e="),
        (Fields{{"a", "1"}, {"b", "x,y"}, {"c", "two words"}, {"flag", ""}, {"e", ""}}));
    // A percent sign without two hex digits after it stays as text, so only %E4 becomes a byte.
    EXPECT_EQ(CFormPost::Fields("n=%E4%8%ZZ"), (Fields{{"n", "\xE4%8%ZZ"}}));
    EXPECT_TRUE(CFormPost::Fields("").empty());
}

TEST(FormPost, EveryByteHasItsOwnWindows1252Character)
{
    EXPECT_EQ(CFormPost::Windows1252CharacterOf('a'), "a");
    // The result is UTF-8: byte E4 is the character U+00E4, which takes two bytes.
    EXPECT_EQ(CFormPost::Windows1252CharacterOf(0xE4), "\xC3\xA4");
    EXPECT_EQ(CFormPost::Windows1252CharacterOf(0x80), "\xE2\x82\xAC");  // the euro sign
    EXPECT_EQ(CFormPost::Windows1252CharacterOf(0x81), "\xC2\x81");      // unassigned: itself
    EXPECT_EQ(CFormPost::Windows1252CharacterOf(0x9F), "\xC5\xB8");
}

TEST(FormPost, TheDocumentSubmitsEscapedFieldsInWindows1252)
{
    // The value %22%3C%E4 decodes to a quote, "<" and byte E4. The first two are escaped for the
    // attribute and the third is written as UTF-8; accept-charset makes the browser send it as the
    // single byte E4 again.
    const std::string html = CFormPost::SubmittingDocument("https://app.velmora.example/p?x=1&y=\"", "a=%22%3C%E4&b=1");
    EXPECT_NE(html.find("accept-charset=\"windows-1252\""), std::string::npos);
    // The address is escaped as well, or its quote would end the action attribute early.
    EXPECT_NE(html.find("action=\"https://app.velmora.example/p?x=1&amp;y=&quot;\""), std::string::npos) << html;
    EXPECT_NE(html.find("name=\"a\" value=\"&quot;&lt;\xC3\xA4\""), std::string::npos) << html;
    EXPECT_NE(html.find("name=\"b\" value=\"1\""), std::string::npos);
    EXPECT_NE(html.find("document.forms[0].submit()"), std::string::npos);
}

}  // namespace
