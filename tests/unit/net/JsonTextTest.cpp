// The reader of outside JSON text and its accessors: no input, however hostile, throws.
#include "net/JsonText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Wraps a single 1 in the given number of levels: depth 2 with "[" and "]" gives "[[1]]". With an
// empty close the text stays open at its end.
std::string Nested(int depth, const std::string& open, const std::string& close)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(JsonText, DeepNestingIsAParseErrorNotAnException)
{
    struct Case
    {
        std::string text;
        bool readable;
    };
    // JsonCpp's reader throws once the nesting passes its stack limit, and ParseJsonText has to
    // turn that into a plain false. The texts of 5000 levels are well formed or cut off, in lists
    // or objects; the ones of 100 levels show that ordinary depth is still read.
    const Case cases[] = {
        {Nested(5000, "[", "]"), false},
        {std::string(5000, '['), false},
        {Nested(5000, "{\"a\":", "}"), false},
        {Nested(100000, "[", ""), false},
        {Nested(100, "[", "]"), true},
        {Nested(100, "{\"a\":", "}"), true},
    };
    for (const Case& c : cases) {
        // The first twelve characters and the length identify the case; the full text may be
        // 100000 brackets long.
        SCOPED_TRACE(c.text.substr(0, 12) + "... " + std::to_string(c.text.size()));
        Json::Value root(Json::objectValue);
        // A member from before the call, so the null check below also catches a failed read that
        // leaves the old content in place.
        root["stale"] = 1;
        std::string errors;
        bool readable = false;
        // A throw would leave the flag false, which is what the failing cases expect. The check
        // for no exception is what tells the two apart.
        EXPECT_NO_THROW(readable = ParseJsonText(c.text, root, errors));
        EXPECT_EQ(readable, c.readable);
        if (!c.readable) {
            EXPECT_FALSE(errors.empty());
            EXPECT_TRUE(root.isNull()) << "a failed read leaves nothing half-read";
        }
    }
}

TEST(JsonText, BrokenTextIsAParseError)
{
    // The empty text is an error too and not read as null. "nul" is a literal cut short, and the
    // two bytes before it are no UTF-8.
    for (const char* text : {"", "{", "[1,", "{\"a\" 1}", "\xff\xfe", "nul"}) {
        SCOPED_TRACE(text);
        Json::Value root;
        std::string errors;
        EXPECT_FALSE(ParseJsonText(text, root, errors));
    }
}

TEST(JsonText, AccessorsGiveTheDefaultForEveryOtherKind)
{
    Json::Value root;
    std::string errors;
    // Asserted, because the remaining checks mean nothing if the document was not read.
    ASSERT_TRUE(ParseJsonText(R"({"text": "Rom", "number": 7, "big": 1e20, "flag": true,
        "list": [1], "object": {"a": 1}, "null": null, "real": 2.0})",
        root, errors));
    EXPECT_EQ(JsonStringOr(root, "text"), "Rom");
    EXPECT_EQ(JsonIntOr(root, "number"), 7);
    EXPECT_EQ(JsonIntOr(root, "real"), 2);
    EXPECT_TRUE(JsonBoolOr(root, "flag"));
    // JsonStringOr does not convert: a number or a boolean gives the default. JsonTextOf, checked
    // further down, does write such values as text.
    for (const char* name : {"number", "flag", "list", "object", "null", "missing"})
        EXPECT_EQ(JsonStringOr(root, name, "-"), "-") << name;
    for (const char* name : {"text", "big", "flag", "list", "object", "null", "missing"})
        EXPECT_EQ(JsonIntOr(root, name, -1), -1) << name;
    for (const char* name : {"text", "number", "list", "object", "missing"})
        EXPECT_FALSE(JsonBoolOr(root, name)) << name;

    // A value that is no object has no members, whatever it holds.
    for (const Json::Value& notObject : {Json::Value(Json::arrayValue), Json::Value("text"), Json::Value(3),
             Json::Value()}) {
        EXPECT_EQ(JsonStringOr(notObject, "text", "-"), "-");
        EXPECT_EQ(JsonIntOr(notObject, "number", -1), -1);
        EXPECT_TRUE(JsonMember(notObject, "text").isNull());
    }
    // JsonTextOf takes the value itself, not a name. Lists, objects and null give the default,
    // while 7 becomes "7" and true becomes "true".
    EXPECT_EQ(JsonTextOf(root["list"], "-"), "-");
    EXPECT_EQ(JsonTextOf(root["object"], "-"), "-");
    EXPECT_EQ(JsonTextOf(root["null"], "-"), "-");
    EXPECT_EQ(JsonTextOf(root["number"]), "7");
    EXPECT_EQ(JsonTextOf(root["flag"]), "true");
    EXPECT_EQ(JsonIntOf(root["text"], -1), -1);
}

TEST(JsonText, WholeNumbersWithin64BitsAndTheDefaultBeyond)
{
    // Fractions are cut towards zero, so -17.9 gives -17 and not -18. The rounded 9.2e18 still
    // fits, since the largest 64-bit number is a little above 9.22e18; 9223372036854775808 is one
    // too many.
    const struct
    {
        const char* json;
        long long number;
    } cases[] = {
        {"1780000000", 1780000000},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775807", INT64_MAX},
        {"17.9", 17},
        {"-17.9", -17},
        {"9.2e18", 9200000000000000000},
        // Beyond the range, of another kind: the default, never an exception or a wrapped number.
        {"9223372036854775808", -1},
        {"18446744073709551615", -1},
        {"1e19", -1},
        {"-1e19", -1},
        {"1e300", -1},
        {"true", -1},
        {"\"12\"", -1},
        {"[12]", -1},
        {"{}", -1},
        {"null", -1},
    };
    for (const auto& c : cases) {
        Json::Value value;
        std::string errors;
        ASSERT_TRUE(ParseJsonText(c.json, value, errors)) << c.json;
        // No case expects 0, so a call that failed to deliver a number is noticed. None of the
        // numbers within the range is -1 either, so the default cannot be mistaken for a value
        // read.
        long long number = 0;
        EXPECT_NO_THROW(number = JsonInt64Of(value, -1)) << c.json;
        EXPECT_EQ(number, c.number) << c.json;
    }
}

}  // namespace
