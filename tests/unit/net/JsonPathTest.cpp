/*
 * Compiles path texts such as ".list[%].name" into steps, walks JsonCpp documents along them and
 * checks the typed getters built on top. Three kinds of failure are kept apart throughout: a
 * malformed path raises invalid_argument, a place the document does not have raises out_of_range,
 * and a value of the wrong kind raises domain_error. Outcome turns a result or such an exception
 * into one text, so tables of cases can state both in the same column. The defaulting getters
 * replace the last two failures by a given value, but not the first.
 */
#include "net/JsonPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

// Broken test text raises runtime_error, which Outcome does not catch. A typing mistake in a test
// document therefore fails the test and cannot pass for one of the path errors under test.
Json::Value ParseJson(const std::string& text)
{
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    std::istringstream stream(text);
    if (!Json::parseFromStream(builder, stream, &root, &errors)) {
        throw std::runtime_error("test JSON does not parse: " + errors);
    }
    return root;
}

// "key:a", "index:3": one line per step, so a table can state a whole compiled path.
std::vector<std::string> Describe(const JsonPath& path)
{
    std::vector<std::string> steps;
    for (const JsonPathArgument& step : path.Steps()) {
        // Steps of a kind other than Index are printed as keys.
        steps.push_back(
            step.kind == JsonPathArgument::Index ? "index:" + std::to_string(step.index) : "key:" + step.key);
    }
    return steps;
}

// What a call did, as one comparable text: "= <result>" or "<exception kind>: <what()>".
std::string Outcome(const std::function<std::string()>& call)
{
    // The three caught types are siblings below std::logic_error, so the order of the handlers
    // does not matter. Other exceptions pass through and fail the calling test.
    try {
        return "= " + call();
    } catch (const std::invalid_argument& error) {
        return std::string("invalid_argument: ") + error.what();
    } catch (const std::out_of_range& error) {
        return std::string("out_of_range: ") + error.what();
    } catch (const std::domain_error& error) {
        return std::string("domain_error: ") + error.what();
    }
}

std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder writer;
    // Without indentation the writer puts the value on one line, so a list compares as "[1]".
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t ch : text) {
        // Characters from 0x80 on become "?", so "Köln" is printed as "K?ln". Where the exact
        // character matters, the tests compare the wide strings themselves.
        out += ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return out;
}

TEST(JsonPathCompile, StepsFromPathTextAndPlaceholders)
{
    struct Case
    {
        std::string path;
        std::vector<JsonPathArgument> arguments;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {".a.b", {}, {"key:a", "key:b"}},
        {"a.b", {}, {"key:a", "key:b"}},
        {"a..b.", {}, {"key:a", "key:b"}},
        {"", {}, {}},
        {"items[]", {}, {"key:items", "index:0"}},
        {"[12][0]", {}, {"index:12", "index:0"}},
        {".list[%].name", {3}, {"key:list", "index:3", "key:name"}},
        // A key argument does not fit "[%]": the placeholder adds nothing, the argument waits.
        {".list[%].name", {"x"}, {"key:list", "key:name"}},
        {".list[%].%", {"x"}, {"key:list", "key:x"}},
        {"%", {"a", "b"}, {"key:a"}},
        {"%.%", {"a", "b"}, {"key:a", "key:b"}},
        {"[%][%][%][%][%][%]", {0, 1, 2, 3, 4}, {"index:0", "index:1", "index:2", "index:3", "index:4"}},
        // Only a step that starts with "%" is a placeholder; inside a key it is a letter.
        {"a%b.]c", {"unused"}, {"key:a%b", "key:]c"}},
    };
    for (const Case& test : cases) {
        std::vector<JsonPathArgument> args = test.arguments;
        // The constructor call below takes five arguments, so shorter lists are padded with
        // default ones. These fill no placeholder: with five numbers for six "[%]", the sixth adds
        // no step.
        args.resize(5);
        const JsonPath path(test.path, args[0], args[1], args[2], args[3], args[4]);
        EXPECT_EQ(Describe(path), test.steps) << test.path;
    }
}

TEST(JsonPathCompile, MalformedIndexStepNamesThePosition)
{
    // The number is how many characters had been read when the error showed. In "[%x]" the "x"
    // stands at offset 2, which gives 3.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"items[x]", 7},  // just after the offending character
        {"items[1", 7},   // the text ended: its length
        {"[", 1},
        {"[%", 2},
        {"[%x]", 3},
        {"a[2]b[", 6},
    };
    for (const auto& test : cases) {
        // A named reference, because the lambda below captures it and C++17 does not allow a
        // lambda to capture a structured binding.
        const std::string& path = test.first;
        const std::size_t position = test.second;
        // The lambda compiles the path and counts its steps without a document, so the error has
        // to come from the path text alone.
        EXPECT_EQ(Outcome([&] { return std::to_string(JsonPath(path).Steps().size()); }),
            "invalid_argument: Invalid path at " + std::to_string(position) + " in \"" + path + "\"");
    }
}

class JsonPathResolve : public ::testing::Test
{
protected:
    // "two" and "three" differ in length so that index 2 lies just outside the one and is the last
    // element of the other. The named element of "list" stands at index 3, behind three empty
    // objects.
    Json::Value root = ParseJson(R"({"two": [10, 20], "three": [10, 20, 30], "obj": {"n": null, "s": "x"},
                                   "nothing": null, "text": "s", "list": [{}, {}, {}, {"name": "fourth"}]})");
};

TEST_F(JsonPathResolve, StrictWalkAndItsErrors)
{
    // A null is walked like an empty container: a step into "nothing" reports an invalid member or
    // index, not a wrong kind. Text and numbers are no containers, so ".text[0]" reports "No
    // array." whatever the index.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[0]", "out_of_range: No array."},
        {".two[2]", "out_of_range: Invalid index."},
        {".three[2]", "= 30"},
        {".nothing.x", "out_of_range: Invalid member."},
        {".nothing[0]", "out_of_range: Invalid index."},
        {".two.x", "out_of_range: No object."},
        {".text[0]", "out_of_range: No array."},
        {".obj.n", "= null"},  // a member holding null is found
        {".missing", "out_of_range: Invalid member."},
        {".list[3].name", "= \"fourth\""},
    };
    for (const auto& test : cases) {
        const std::string& path = test.first;
        EXPECT_EQ(Outcome([&] { return Compact(JsonPath(path).Resolve(root)); }), test.second) << path;
    }
}

TEST_F(JsonPathResolve, DefaultWhereTheStrictWalkWouldThrow)
{
    // This text occurs nowhere in the fixture's document, so a result equal to it can only be the
    // default.
    const Json::Value fallback("fallback");
    EXPECT_EQ(JsonPath(".two[2]").ResolveOr(root, fallback), fallback);
    EXPECT_EQ(JsonPath(".three[2]").ResolveOr(root, fallback), Json::Value(30));
    EXPECT_EQ(JsonPath(".text.x").ResolveOr(root, fallback), fallback);
    EXPECT_EQ(JsonPath(".text[1]").ResolveOr(root, fallback), fallback);
    // The member exists and holds null, so null is returned and the default stays unused. Callers
    // cannot rely on ResolveOr to replace nulls.
    EXPECT_EQ(JsonPath(".obj.n").ResolveOr(root, fallback), Json::Value());
    EXPECT_EQ(JsonPath(".list[%].name", 3).ResolveOr(root, fallback), Json::Value("fourth"));
}

TEST_F(JsonPathResolve, RootOfAnyKindIsWalkedWithoutJsonCppThrowing)
{
    // JsonCpp's own member and index access throws on values that are no object or array. Find has
    // to look at the kind before each step and answer nullptr instead.
    for (const Json::Value& value :
        {Json::Value(5), Json::Value("s"), Json::Value(true), Json::Value(Json::arrayValue)}) {
        EXPECT_EQ(JsonPath(".a.b[3]").Find(value), nullptr);
        // The addresses are compared, not the values: an empty path gives back the very document
        // passed in and no copy. The result of Resolve is thus tied to the lifetime of its root.
        EXPECT_EQ(&JsonPath("").Resolve(value), &value);
    }
}

// One strict or defaulting getter applied to the member "v" of a document.
struct GetterCase
{
    std::string json;  // the value of "v"; empty: no member "v"
    // In the form Outcome writes, "= 5" or "domain_error: No integer."
    std::string expected;
};

Json::Value DocumentWith(const std::string& valueJson)
{
    // The value is pasted in as JSON source, so a text case has to bring its own quotes: "\"5\""
    // becomes {"v": "5"}, whereas "5" becomes the number.
    return ParseJson(valueJson.empty() ? "{}" : "{\"v\": " + valueJson + "}");
}

// The getter passed in turns its result into text itself, which lets one table type serve numbers,
// booleans, wide texts and whole values. Outcome then adds the "= " or the exception kind in
// front.
void ExpectGetter(const std::vector<GetterCase>& cases, const std::function<std::string(const Json::Value&)>& getter)
{
    for (const GetterCase& test : cases) {
        const Json::Value root = DocumentWith(test.json);
        EXPECT_EQ(Outcome([&] { return getter(root); }), test.expected) << "value " << test.json;
    }
}

TEST(JsonPathGetters, IntStrictAcceptsNumbersInRangeAndBooleans)
{
    // Fractions are cut off, so 5.9 gives 5. 4294967295 is beyond the largest int, 2147483647, and
    // is refused instead of wrapping to -1. The absent member fails earlier, during the walk, and
    // so has the other exception kind.
    ExpectGetter({{"5", "= 5"}, {"-7", "= -7"}, {"5.9", "= 5"}, {"true", "= 1"}, {"\"5\"", "domain_error: No integer."},
                     {"4294967295", "domain_error: No integer."}, {"null", "domain_error: No integer."},
                     {"", "out_of_range: Invalid member."}},
        [](const Json::Value& root) { return std::to_string(JsonPathIntStrict(root, ".v")); });
}

TEST(JsonPathGetters, UIntStrictRefusesNegativeNumbers)
{
    // 4294967295 is the largest 32-bit unsigned number and still accepted. -1 is refused; a plain
    // conversion would have turned it into that same number.
    ExpectGetter(
        {{"4294967295", "= 4294967295"}, {"2.5", "= 2"}, {"false", "= 0"}, {"-1", "domain_error: No unsigned integer."},
            {"\"1\"", "domain_error: No unsigned integer."}, {"", "out_of_range: Invalid member."}},
        [](const Json::Value& root) { return std::to_string(JsonPathUIntStrict(root, ".v")); });
}

TEST(JsonPathGetters, DoubleAndBoolStrict)
{
    // std::to_string writes a double with six decimals, hence "3.000000" for the whole number 3.
    ExpectGetter(
        {{"1.5", "= 1.500000"}, {"3", "= 3.000000"}, {"true", "= 1.000000"}, {"\"x\"", "domain_error: No double."}},
        [](const Json::Value& root) { return std::to_string(JsonPathDoubleStrict(root, ".v")); });
    // Conversion goes one way: the number getters take true as 1, but the boolean getter does not
    // take 1 as true.
    ExpectGetter(
        {{"true", "= 1"}, {"false", "= 0"}, {"1", "domain_error: No boolean."}, {"null", "domain_error: No boolean."}},
        [](const Json::Value& root) { return std::to_string(JsonPathBoolStrict(root, ".v")); });
}

TEST(JsonPathGetters, WStringStrictDecodesUtf8AndRefusesBrokenText)
{
    ExpectGetter({{"\"K\\u00f6ln\"", "= K?ln"}, {"\"\"", "= "}, {"5", "domain_error: No string."},
                     // A lone surrogate escape reaches us as bytes that are no UTF-8.
                     {"\"a\\udc00\"", "domain_error: No unicode string."}, {"", "out_of_range: Invalid member."}},
        [](const Json::Value& root) { return Narrow(JsonPathWStringStrict(root, ".v")); });

    Json::Value raw;
    // The byte is put into the value directly, without going through the parser. In UTF-8, 0xE9
    // opens a three-byte sequence, and here the text ends right after it, so decoding must fail.
    raw["v"] = std::string("caf\xe9");  // Latin-1 bytes, as a misconfigured server sends them
    EXPECT_EQ(Outcome([&] { return Narrow(JsonPathWStringStrict(raw, ".v")); }), "domain_error: No unicode string.");
    EXPECT_EQ(JsonPathWString(raw, L"dflt", ".v"), L"dflt");

    const Json::Value withNul = ParseJson(R"({"v": "a\u0000b", "u": "K\u00f6ln \u20ac \ud83d\ude00"})");
    // The length is given because a wide string built from the bare literal would end at the NUL
    // and hold "a" only.
    EXPECT_EQ(JsonPathWStringStrict(withNul, ".v"), std::wstring(L"a\0b", 3));
    // The JSON writes the last character as a surrogate pair, the expectation as one code point.
    // The compiler encodes the literal to suit its wchar_t, so the comparison holds for 16-bit and
    // 32-bit wide characters alike.
    EXPECT_EQ(JsonPathWStringStrict(withNul, ".u"), L"K\u00f6ln \u20ac \U0001F600");
}

TEST(JsonPathGetters, IsNullStrictAndDefaulting)
{
    ExpectGetter({{"null", "= 1"}, {"\"\"", "= 0"}, {"", "out_of_range: Invalid member."}},
        [](const Json::Value& root) { return std::to_string(JsonPathIsNull(root, ".v")); });
    // The default passed is true, so an absent member counts as null here, while the strict form
    // above raises for it.
    ExpectGetter({{"null", "= 1"}, {"\"\"", "= 0"}, {"", "= 1"}},
        [](const Json::Value& root) { return std::to_string(JsonPathIsNullOr(root, true, ".v")); });
}

TEST(JsonPathGetters, DefaultingGettersFallBackOnMissingOrMistypedValues)
{
    // The defaulting getter converts by the same rules as the strict one: 5.9 gives 5 and true
    // gives 1. Where the strict one raises, for a text, a number too large for int or no member,
    // the default 7 comes back.
    ExpectGetter({{"", "= 7"}, {"\"5\"", "= 7"}, {"5.9", "= 5"}, {"4294967295", "= 7"}, {"true", "= 1"}},
        [](const Json::Value& root) { return std::to_string(JsonPathInt(root, 7, ".v")); });
    ExpectGetter({{"", "= 9"}, {"-1", "= 9"}, {"12", "= 12"}},
        [](const Json::Value& root) { return std::to_string(JsonPathUInt(root, 9, ".v")); });
    ExpectGetter({{"", "= dflt"}, {"5", "= dflt"}, {"\"abc\"", "= abc"}},
        [](const Json::Value& root) { return Narrow(JsonPathWString(root, L"dflt", ".v")); });
    // No kind is asked for here, so a list is returned as it stands and the default serves just
    // the absent member.
    ExpectGetter({{"", "= \"d\""}, {"[1]", "= [1]"}},
        [](const Json::Value& root) { return Compact(JsonPathValueOr(root, Json::Value("d"), ".v")); });
}

TEST(JsonPathGetters, MalformedPathRaisesFromEveryGetter)
{
    const Json::Value root = DocumentWith("1");
    // The defaults cover what a document may lack, not a path that cannot be compiled. "v" exists
    // here, so the exception can be caused by nothing but the "[x]" behind it, and the defaulting
    // getters have to let it through.
    const std::vector<std::function<void()>> calls = {
        [&] { JsonPathValue(root, "v[x]"); },
        [&] { JsonPathValueOr(root, Json::Value(), "v[x]"); },
        [&] { JsonPathInt(root, 7, "v[x]"); },
        [&] { JsonPathIntStrict(root, "v[x]"); },
        [&] { JsonPathUInt(root, 7, "v[x]"); },
        [&] { JsonPathUIntStrict(root, "v[x]"); },
        [&] { JsonPathDoubleStrict(root, "v[x]"); },
        [&] { JsonPathWString(root, L"", "v[x]"); },
        [&] { JsonPathWStringStrict(root, "v[x]"); },
        [&] { JsonPathBoolStrict(root, "v[x]"); },
        [&] { JsonPathIsNull(root, "v[x]"); },
        [&] { JsonPathIsNullOr(root, true, "v[x]"); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Lambdas have no name to print, so the failure message gives the position in the list
        // above.
        EXPECT_THROW(calls[i](), std::invalid_argument) << "getter #" << i;
    }
}

TEST(JsonPathMembers, IntAndStringWithoutPath)
{
    const Json::Value object = ParseJson(
        R"({"n": 5, "s": "5", "b": true, "big": 4294967295, "r": 2.7, "e": "", "z": "a\u0000b", "u": "\u00e4"})");
    // These member functions return 0 where the value cannot be used: the text "5" is not
    // converted, the number beyond int is not wrapped, and an absent name looks the same as a
    // stored 0.
    const std::vector<std::pair<const char*, int>> ints = {
        {"n", 5}, {"s", 0}, {"b", 1}, {"big", 0}, {"r", 2}, {"none", 0}};
    for (const auto& [name, expected] : ints) {
        EXPECT_EQ(JsonMemberToInt(object, name), expected) << name;
    }
    // A value that is no object at all gives 0 as well and does not throw.
    EXPECT_EQ(JsonMemberToInt(ParseJson("[1, 2]"), "n"), 0);

    CString out(L"old");
    EXPECT_TRUE(JsonMemberToString(object, "u", out));
    EXPECT_EQ(out, CString(L"\u00e4"));
    EXPECT_TRUE(JsonMemberToString(object, "z", out));
    EXPECT_EQ(out, CString(L"a"));  // ends at the first NUL
    for (const char* name : {"e", "n", "none"}) {
        // Refilled before each call, so the empty text afterwards proves that the call cleared it.
        // The member "e" exists but is empty and still gives false, so false does not tell an
        // absent member from an empty one.
        out = L"old";
        EXPECT_FALSE(JsonMemberToString(object, name, out)) << name;
        EXPECT_TRUE(out.IsEmpty()) << name;
    }
    // A bare text has no members, so the answer is false, as for an absent name.
    EXPECT_FALSE(JsonMemberToString(Json::Value("text"), "u", out));
}

TEST(JsonPathLoginAnswer, ReadsTheSessionFieldsOfARealAnswer)
{
    // The expected values below are those of the fixture file, so a change to either has to be
    // made in both.
    const Json::Value answer = ParseJson(vel::test::ReadFixture(vel::test::TestDataFile("login/login-answer.json")));

    EXPECT_EQ(JsonPathWStringStrict(answer, ".user.name"), L"J\u00fcrgen B\u00e4cker");
    EXPECT_EQ(JsonPathUIntStrict(answer, ".sub_agency.id"), 7311u);
    EXPECT_EQ(JsonPathUIntStrict(answer, ".features[%]", 1), 20971520u);
    EXPECT_DOUBLE_EQ(JsonPathDoubleStrict(answer, ".exchange_ratio"), 1.0);
    EXPECT_EQ(JsonPathIntStrict(answer, ".map_type"), 2);
    EXPECT_EQ(JsonPathUIntStrict(answer, ".start_popup.size[%]", 0), 640u);
    EXPECT_EQ(JsonPathWString(answer, L"", ".spectrane_users[%].name", 1), L"Anna Schmidt");
    // The argument is a text because the step after the dot names a member, here "654", and is not
    // an array index.
    EXPECT_EQ(JsonPathUInt(answer, 0, ".va2port.%", "654"), 4u);
    EXPECT_TRUE(JsonPathValue(answer, ".mask_touroperators").isArray());
    EXPECT_EQ(JsonPathWString(answer, L"-", ".mask_touroperators[%]", 3), L"-");  // the number 5
    // The last two checks keep the failures apart: the first member does not exist, while the
    // second does but holds something that is no unsigned number.
    EXPECT_THROW(JsonPathUIntStrict(answer, ".kid_missing"), std::out_of_range);
    EXPECT_THROW(JsonPathUIntStrict(answer, ".cid"), std::domain_error);
}

}  // namespace
