/*
 * Checks two lists read from one JSON text, the travel types that are allowed and the operator
 * codes that are blocked, and the decision made from them. Parse fills both lists and a message
 * text and returns whether the input was accepted; IsAllowed then needs an allowed type and a code
 * that is not blocked. The lists are not equal in weight: without a block list nothing is blocked,
 * but without a list of travel types the input is refused and both lists end up empty.
 */
#include "search/Paginar2Lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

TEST(Paginar2Lists, ReadsBothListsAndReportsTheirSizes)
{
    CPaginar2Lists lists;
    CString messages;
    ASSERT_TRUE(lists.Parse(R"({"PortWhitelist": [651, 654], "TouroperatorBlacklist": ["ABC"]})", messages));
    EXPECT_EQ(lists.GetAllowedTravelTypes(), (std::set<int>{651, 654}));
    EXPECT_EQ(lists.GetBlockedCodes(), (std::set<CString>{L"ABC"}));
    EXPECT_EQ(messages.Std(), L"Paginar2 Settings: \nWL port count: 2\nBL to count: 1\n");
}

TEST(Paginar2Lists, TripPageNeedsAnAllowedTravelTypeAndAnOperatorNotBlocked)
{
    CPaginar2Lists lists;
    CString messages;
    ASSERT_TRUE(lists.Parse(R"({"PortWhitelist": [651, 654], "TouroperatorBlacklist": ["ABC", "X-Y"]})", messages));
    struct Case
    {
        const wchar_t* code;
        int travelType;
        bool allowed;
    };
    // The code is cut at its first hyphen and the rest compared exactly, so "ABC-123" is blocked
    // as ABC, while "ABCD" and "abc" pass. The cut also means that "X-Y" is looked up as X and
    // does not meet the blocked entry "X-Y", and that "-ABC" is looked up as an empty code. DEF
    // with 652 fails on its travel type alone.
    const std::vector<Case> cases = {
        {L"ABC-123", 654, false},
        {L"ABC", 654, false},
        {L"ABCD", 654, true},
        {L"abc", 654, true},
        {L"DEF", 652, false},
        {L"DEF-1", 651, true},
        {L"X-Y", 654, true},
        {L"-ABC", 654, true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(lists.IsAllowed(test.code, test.travelType), test.allowed) << test.code << " " << test.travelType;
    }
}

TEST(Paginar2Lists, ElementsOfAnotherTypeAreReportedAndSkipped)
{
    CPaginar2Lists lists;
    CString messages;
    // A wrong element costs only itself, and the messages follow the order of the array. The
    // reader keeps whole numbers in 64 bits, so 4294967295 is reported as Int; the last number
    // exceeds the signed range and is reported as UInt.
    ASSERT_TRUE(lists.Parse(
        R"({"PortWhitelist": [654.5, "651", 652, null, true, [1], {}, 4294967295, 18446744073709551615],
          "TouroperatorBlacklist": ["ABC", 7, "DEF"]})",
        messages));
    EXPECT_EQ(lists.GetAllowedTravelTypes(), (std::set<int>{652}));
    EXPECT_EQ(lists.GetBlockedCodes(), (std::set<CString>{L"ABC", L"DEF"}));
    EXPECT_EQ(messages.Std(),
        std::wstring(L"Paginar2 Settings: \n"
                     L"Found unexpected type in PortWhitelist: Real\n"
                     L"Found unexpected type in PortWhitelist: String\n"
                     L"Found unexpected type in PortWhitelist: NULL\n"
                     L"Found unexpected type in PortWhitelist: Boolean\n"
                     L"Found unexpected type in PortWhitelist: Array\n"
                     L"Found unexpected type in PortWhitelist: Object\n"
                     L"Found unexpected type in PortWhitelist: Int\n"  // beyond 32 bits
                     L"Found unexpected type in PortWhitelist: UInt\n"
                     L"Found unexpected type in TouroperatorBlacklist: Int\n"
                     L"WL port count: 1\nBL to count: 2\n"));
    // The text "651" was skipped and not converted, so that travel type is not allowed.
    EXPECT_FALSE(lists.IsAllowed(L"XYZ", 651));
}

TEST(Paginar2Lists, RefusedInputLeavesBothListsEmpty)
{
    struct Case
    {
        std::string json;
        std::wstring messageStart;
    };
    // Broken JSON is reported as a parsing error, and valid JSON without an array of travel types
    // as a missing whitelist. A block list on its own does not help.
    const std::vector<Case> cases = {
        {"{\"PortWhitelist\": [651,", L"Parsing Error [Paginar2 Lists]: * Line 1, Column"},
        {"", L"Parsing Error [Paginar2 Lists]: "},
        {std::string(5000, '['), L"Parsing Error [Paginar2 Lists]: "},  // nested beyond the reader's limit
        {R"({"TouroperatorBlacklist": ["ABC"]})", L"Paginar2 Settings: \nNo whitelisted ports for ZP2 found."},
        {R"({"PortWhitelist": 651})", L"Paginar2 Settings: \nNo whitelisted ports for ZP2 found."},
        {R"([651, 654])", L"Paginar2 Settings: \nNo whitelisted ports for ZP2 found."},
    };
    for (const Case& test : cases) {
        CPaginar2Lists lists;
        CString messages;
        // A good load comes first, so that entries left over from it would show up after the
        // refused one.
        lists.Parse(R"({"PortWhitelist": [654], "TouroperatorBlacklist": ["OLD"]})", messages);
        EXPECT_FALSE(lists.Parse(test.json, messages)) << test.json;
        // Only the start is compared, because the rest of a parsing error is the JSON library's
        // own wording.
        EXPECT_EQ(messages.Left(static_cast<int>(test.messageStart.size())).Std(), test.messageStart) << test.json;
        EXPECT_TRUE(lists.GetAllowedTravelTypes().empty());
        EXPECT_TRUE(lists.GetBlockedCodes().empty());
        // With no travel type allowed, a code that is on no list is refused as well.
        EXPECT_FALSE(lists.IsAllowed(L"ABC", 654));
    }
}

TEST(Paginar2Lists, MissingBlockListIsReportedAndBlocksNothing)
{
    CPaginar2Lists lists;
    CString messages;
    // The reader has to accept comments before and after the JSON value.
    ASSERT_TRUE(lists.Parse("/* from the server */ {\"PortWhitelist\": [654]} // end", messages));
    EXPECT_EQ(
        messages.Std(), L"Paginar2 Settings: \nNo blacklisted touroperator found.\nWL port count: 1\nBL to count: 0\n");
    EXPECT_TRUE(lists.IsAllowed(L"ANY", 654));
}

TEST(Paginar2Lists, BlockedCodesAreDecodedNotCutToBytes)
{
    CPaginar2Lists lists;
    CString messages;
    ASSERT_TRUE(lists.Parse(R"({"PortWhitelist": [654], "TouroperatorBlacklist": ["ŻAB", "ÉTÉ"]})", messages));
    // Codes are compared as characters, after the hyphen cut: Ż must match itself and must not be
    // reduced to Z, which the last check shows.
    EXPECT_FALSE(lists.IsAllowed(L"ŻAB-1", 654));
    EXPECT_FALSE(lists.IsAllowed(L"ÉTÉ", 654));
    EXPECT_TRUE(lists.IsAllowed(L"ZAB", 654));
}

TEST(Paginar2Lists, ReferenceListsLoad)
{
    CPaginar2Lists lists;
    CString messages;
    ASSERT_TRUE(lists.Parse(vel::test::ReadFixture(vel::test::ServerDataFile("reference/zp2lists.json")), messages))
        << messages.Std();
    // These values mirror the reference file, so a change to that file has to be followed here.
    EXPECT_EQ(lists.GetAllowedTravelTypes(), (std::set<int>{651, 653, 654, 655, 777}));
    EXPECT_EQ(lists.GetBlockedCodes().size(), 9u);
    EXPECT_FALSE(lists.IsAllowed(L"AABT5-7", 654));
    // The same code is refused with 652 and accepted with 654, which shows that the travel type
    // decides here and not the block list.
    EXPECT_FALSE(lists.IsAllowed(L"ABD", 652));
    EXPECT_TRUE(lists.IsAllowed(L"ABD", 654));
}

}  // namespace
