/*
 * Tests Base64 in its string form and in the forms that write into a caller's buffer. The two
 * differ on bad input: Base64Decode returns false but keeps the bytes decoded before the fault,
 * while Base64DecodeWide reports nothing and leaves an empty text. The encoder is told which
 * alphabet to use, and the decoders accept both. Output is prefilled with other characters in most
 * tests, so a result that was not written or not terminated shows up.
 */
#include "net/Base64.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Taking unsigned char allows values such as 0xFB in the braces, which would be a narrowing error
// for a signed char.
std::string Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// --- Base64Encode --------------------------------------------------------------------------

struct EncodeCase
{
    std::string input;
    bool urlSafe;
    std::string expected;
};

class Base64EncodeTest : public testing::TestWithParam<EncodeCase>
{ };

TEST_P(Base64EncodeTest, Encodes)
{
    // The old content must be replaced, not appended to, even when the input is empty.
    std::string out = "stale";
    EXPECT_TRUE(Base64Encode(GetParam().input, out, GetParam().urlSafe));
    EXPECT_EQ(out, GetParam().expected);
}

// FB FF splits into the six-bit values 62, 63 and 60. The first two are the only ones the
// alphabets write differently, so "+/8=" becomes "-_8="; the padding stays in both.
INSTANTIATE_TEST_SUITE_P(Cases, Base64EncodeTest,
    testing::Values(EncodeCase{"", false, ""}, EncodeCase{"M", false, "TQ=="}, EncodeCase{"Ma", false, "TWE="},
        EncodeCase{"Man", false, "TWFu"}, EncodeCase{Bytes({0xFB, 0xFF}), false, "+/8="},
        EncodeCase{Bytes({0xFB, 0xFF}), true, "-_8="}, EncodeCase{std::string("\0\0\0\0", 4), true, "AAAAAA=="}));

// --- Base64Decode --------------------------------------------------------------------------

struct DecodeCase
{
    std::string input;
    bool valid;
    // Compared for invalid input as well, where it holds what was decoded before the fault.
    std::string expected;
};

class Base64DecodeTest : public testing::TestWithParam<DecodeCase>
{ };

TEST_P(Base64DecodeTest, Decodes)
{
    std::string out = "stale";
    EXPECT_EQ(Base64Decode(GetParam().input, out), GetParam().valid) << GetParam().input;
    EXPECT_EQ(out, GetParam().expected) << GetParam().input;
}

// White space is skipped, and complete padding ends the reading, so whatever follows it is neither
// decoded nor checked. Padding too early in a group is a fault, as in "T=QQ".
INSTANTIATE_TEST_SUITE_P(Cases, Base64DecodeTest,
    testing::Values(DecodeCase{"", true, ""}, DecodeCase{"TWFu\r\nTWE=", true, "ManMa"},
        DecodeCase{" T W\tF u ", true, "Man"}, DecodeCase{"TWE=TWFu", true, "Ma"},
        DecodeCase{"TQ==garbage*", true, "M"}, DecodeCase{"-_8=", true, Bytes({0xFB, 0xFF})},
        DecodeCase{"+_-/", true, Bytes({0xFB, 0xFF, 0xBF})},
        // malformed: the bytes of the groups before the fault stay
        DecodeCase{"TWF", false, ""}, DecodeCase{"TWFuTWF", false, "Man"}, DecodeCase{"TW=u", false, ""},
        DecodeCase{"TW*u", false, ""}, DecodeCase{"TWFu=QQQ", false, "Man"}, DecodeCase{"T=QQ", false, ""},
        DecodeCase{"====", false, ""}, DecodeCase{"TWFu\xC3\xA4", false, "Man"},
        DecodeCase{std::string("TW\0u", 4), false, ""}));

TEST(Base64, EncodeDecodeRoundTripsEveryByteInBothAlphabets)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // The lengths cover each remainder of a division by three, and with it each form of padding,
    // at both ends of the range.
    for (std::size_t length : {0U, 1U, 2U, 3U, 254U, 255U, 256U}) {
        for (bool urlSafe : {false, true}) {
            std::string encoded;
            std::string decoded;
            Base64Encode(bytes.substr(0, length), encoded, urlSafe);
            EXPECT_TRUE(Base64Decode(encoded, decoded));
            EXPECT_EQ(decoded, bytes.substr(0, length));
        }
    }
}

// --- the buffer forms ----------------------------------------------------------------------

TEST(Base64EncodeToBuffer, EncodesTheBasicAuthorisationPair)
{
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // \xE4 escape.
    const std::string credentials = "agent:s\xE4"
                                    "cret";  // the header takes the ANSI form
    // Twelve bytes become sixteen characters, and the terminator makes 17.
    std::vector<char> buffer(Base64EncodedBufferSize(credentials.size()), 'x');
    Base64EncodeToBuffer(buffer, credentials.data(), credentials.size());
    EXPECT_STREQ(buffer.data(), "YWdlbnQ6c+RjcmV0");
    EXPECT_EQ(buffer.size(), 17U);
}

TEST(Base64EncodeToBuffer, TooSmallBufferGetsAnEmptyTextNotATruncatedOne)
{
    // "Man" encodes to four characters, so the terminator finds no room.
    std::array<char, 4> buffer{'x', 'x', 'x', 'x'};
    Base64EncodeToBuffer(buffer, "Man", 3);
    EXPECT_STREQ(buffer.data(), "");
    Base64EncodeToBuffer(std::span<char>(), "Man", 3);  // nothing to write into, nothing written
}

struct WideDecodeCase
{
    std::wstring input;
    std::string expected;
};

class Base64DecodeWideTest : public testing::TestWithParam<WideDecodeCase>
{ };

TEST_P(Base64DecodeWideTest, Decodes)
{
    std::vector<char> buffer(Base64DecodedBufferSize(GetParam().input.size()), 'x');
    Base64DecodeWide(buffer, GetParam().input);
    EXPECT_STREQ(buffer.data(), GetParam().expected.c_str());
}

// A fault anywhere empties the result, even after good groups: "TWFuT*Fu" does not yield "Man". An
// incomplete last group is no fault and is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, Base64DecodeWideTest,
    testing::Values(WideDecodeCase{L"", ""}, WideDecodeCase{L"YWdlbnQ6cHc=", "agent:pw"},
        WideDecodeCase{L"TWFuTWE", "Man"},     // trailing incomplete group ignored
        WideDecodeCase{L"TQ=xTWFu", "M"},      // "=" third: one byte, the end
        WideDecodeCase{L"TWE=TWFu", "Ma"},     // "=" fourth: two bytes, the end
        WideDecodeCase{L"-_8=", "\xFB\xFF"},   // URL-safe alphabet too
        WideDecodeCase{L"TWFu\u00C4QQQ", ""},  // a character from U+0080 up
        WideDecodeCase{L"TWFu\u0141QQQ", ""},  // ... even when its low byte is 'A'
        WideDecodeCase{L"TWFuT*Fu", ""},       // outside both alphabets
        WideDecodeCase{L"TWFu TWF", ""},       // blanks are not skipped here
        WideDecodeCase{L"T=FuTWFu", ""}, WideDecodeCase{L"=WFu", ""}));

TEST(Base64DecodeWide, ResultThatDoesNotFitLeavesTheBufferEmpty)
{
    std::array<char, 3> buffer{'x', 'x', 'x'};
    Base64DecodeWide(buffer, L"TWFu");  // three bytes need four with the terminator
    EXPECT_STREQ(buffer.data(), "");
    std::array<char, 4> enough{};
    Base64DecodeWide(enough, L"TWFu");
    EXPECT_STREQ(enough.data(), "Man");
}

}  // namespace
