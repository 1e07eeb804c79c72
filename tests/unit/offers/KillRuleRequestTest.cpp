// The kill-rule request: the rule table, the request path per request type and rule, the DDMMYY
// dates (only real calendar days), the margin in the "C" form under a German locale, and the
// agency name percent-encoded.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <string>

#include "offers/OffersStringIds.h"
#include "offers/KillRuleRequest.h"
#include "support/TempHome.h"

namespace {

// Already has a query part, so whatever the request adds has to begin with "&" and not with "?".
constexpr wchar_t kSearchParams[] = L"/vr-scripts/api/search.php?uc=of&action=40&port=1&KID=4711&AB=123";

// Finds a rule by name, so the cases don't depend on its position in the table. A name that isn't
// found gives -1, which Build takes as no rule chosen; a misspelt name would therefore show up as
// missing kill data.
int RuleIndex(const wchar_t* name)
{
    const auto& rules = CKillRuleRequest::Rules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (std::wstring(rules[i].name) == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The seconds of local noon on a day, which is what the request sends for a date bound. The
// expected values follow the time zone of the machine.
long NoonOf(int day, int month, int year)
{
    std::tm noon{};
    noon.tm_mday = day;
    noon.tm_mon = month - 1;
    noon.tm_year = year - 1900;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return static_cast<long>(std::mktime(&noon));
}

CString Formatted(const wchar_t* format, long a, long b)
{
    CString text;
    text.Format(format, a, b);
    return text;
}

TEST(KillRuleTable, NamesCodesAndFlagsOfTheRulesThatTakeBounds)
{
    const auto& rules = CKillRuleRequest::Rules();
    // Stops here if the table is shorter, because the cases below index it up to 38.
    ASSERT_EQ(rules.size(), 39u);
    struct Case
    {
        int index;
        const wchar_t* name;
        int code;
        int flags;
    };
    // The flags 1 and 2 come with the rules that take bounds; 4 goes with dates, as for KILL_FLUG,
    // and 8 with prices, as for KILL_PREIS. A rule with flags 0 takes no bounds.
    const Case cases[] = {
        {0, L"KILL_DEFAULT", 1, 0},
        {5, L"KILL_FLUG", 8, 1 | 2 | 4},
        {7, L"KILL_HOTEL", 11, 1 | 2 | 4},
        {10, L"KILL_ANKUNFT", 14, 1 | 2 | 4},
        {11, L"KILL_PREIS", 15, 1 | 2 | 8},
        {12, L"KILL_DLC", 17, 0},
        {25, L"KILL_ZIMMER_VERPFLEGUNG", 40, 0},
        {38, L"UNKILL_BL_HOTEL", 53, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_STREQ(rules[c.index].name, c.name);
        EXPECT_EQ(rules[c.index].code, c.code);
        EXPECT_EQ(rules[c.index].flags, c.flags);
    }
    // Only those four rules take bounds; the codes rise and leave gaps (2, 7, 10, ...).
    int withBounds = 0;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        withBounds += rules[i].flags != 0 ? 1 : 0;
        if (i > 0) {
            EXPECT_LT(rules[i - 1].code, rules[i].code) << i;
        }
    }
    EXPECT_EQ(withBounds, 4);
}

TEST(KillRuleRequestPath, EachRequestTypeAndRuleInTheServersOrder)
{
    // The name is put in capitals before it is encoded, so "ü" becomes "Ü" and then its two UTF-8
    // bytes, "%C3%9C".
    const CKillRuleRequest request(kSearchParams, L"Reisebüro Süd");
    const CString base = CString(kSearchParams) + L"&agent=REISEB%C3%9CRO%20S%C3%9CD&killdata=";
    struct Case
    {
        SKillRuleInput input;
        CString killData;
    };
    // The input is request type, table index, lower bound, upper bound and margin; the output is
    // type, bounds, margin and then the rule's code, not its index. KILL_PREIS at index 11 thus
    // ends in 15. Price bounds are cut to whole numbers, "99.90" to 99, and text without a number
    // counts as 0. For KILL_FLUG the same two fields are read as dates and sent as seconds.
    const Case cases[] = {
        {{0, 0, L"", L"", L""}, L"0;0;0;0.000000;1"},
        {{1, RuleIndex(L"KILL_ZIMMER"), L"5", L"6", L"2"}, L"1;0;0;2.000000;3"},  // disabled edits count 0
        {{2, RuleIndex(L"KILL_DLC"), L"", L"", L"1.5"}, L"2;0;0;1.500000;17"},
        {{3, RuleIndex(L"KILL_PREIS"), L"100", L"250", L""}, L"3;100;250;0.000000;15"},
        {{0, RuleIndex(L"KILL_PREIS"), L"abc", L"99.90", L"x"}, L"0;0;99;0.000000;15"},
        {{0, RuleIndex(L"KILL_FLUG"), L"010724", L"150724", L""},
            Formatted(L"0;%ld;%ld;0.000000;8", NoonOf(1, 7, 2024), NoonOf(15, 7, 2024))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killData.Std());
        const SKillRuleRequest built = request.Build(c.input);
        EXPECT_TRUE(built.datesValid);
        EXPECT_EQ(built.killData, c.killData);
        EXPECT_EQ(built.path, base + c.killData);
    }
}

TEST(KillRuleRequestPath, WithoutAChosenRuleOnlyTheAgentFollows)
{
    const CKillRuleRequest request(kSearchParams, L"Agentur");
    // The index -1 leaves out the whole killdata parameter and not just its value.
    const SKillRuleRequest built = request.Build({0, -1, L"", L"", L""});
    EXPECT_EQ(built.path, CString(kSearchParams) + L"&agent=AGENTUR");
    EXPECT_TRUE(built.killData.IsEmpty());
}

TEST(KillRuleRequestPath, AgencyNamesCannotAddParameters)
{
    // An "&" or "=" in the name would otherwise start a parameter of its own.
    EXPECT_EQ(CKillRuleRequest::AgentParam(L"Sun & Fun=1"), L"&agent=SUN%20%26%20FUN%3D1");
    EXPECT_EQ(CKillRuleRequest::AgentParam(L"Müller"), L"&agent=M%C3%9CLLER");
}

TEST(KillRuleRequestPath, ShownOneParameterPerLine)
{
    // The "?" and each "&" are replaced by a line break, so the separators themselves are not
    // shown.
    EXPECT_EQ(CKillRuleRequest::PerLine(L"/s.php?a=1&b=2&killdata=0;0"), L"/s.php\na=1\nb=2\nkilldata=0;0");
}

TEST(KillRuleDates, OnlyRealCalendarDaysAsDDMMYY)
{
    struct Case
    {
        const wchar_t* text;
        bool valid;
    };
    // The day has to exist in its month and year: 29 February passes for 2024 and fails for 2025,
    // and 31 April fails. Day 0, month 13 and month 0 are refused too. The text has to be exactly
    // six digits, so neither a four-digit year nor a dot in place of a digit is taken.
    const Case cases[] = {
        {L"010724", true},
        {L"290224", true},  // 2024 is a leap year
        {L"290225", false},
        {L"310226", false},
        {L"310426", false},
        {L"311226", true},
        {L"001226", false},
        {L"011326", false},
        {L"010024", false},
        {L"1724", false},
        {L"01072024", false},
        {L"01.724", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.text));
        EXPECT_EQ(CKillRuleRequest::ParseDate(c.text).has_value(), c.valid);
    }
    // The two-digit year counts from 2000, and the result is noon of that day.
    EXPECT_EQ(CKillRuleRequest::ParseDate(L"290224"), NoonOf(29, 2, 2024));
}

TEST(KillRuleDates, AnInvalidBoundIsNamedAndNotSent)
{
    const CKillRuleRequest request(kSearchParams, L"A");
    const int hotel = RuleIndex(L"KILL_HOTEL");
    // 31 February in the lower bound; the field number 1 tells the caller which of the two inputs
    // to point at.
    SKillRuleRequest built = request.Build({0, hotel, L"310226", L"010326", L""});
    EXPECT_FALSE(built.datesValid);
    EXPECT_EQ(built.invalidDateField, 1);
    // Now the lower bound is good and the upper one is not, since 2025 has no 29 February.
    built = request.Build({0, hotel, L"010326", L"290225", L""});
    EXPECT_FALSE(built.datesValid);
    EXPECT_EQ(built.invalidDateField, 2);
    // Prices are no dates: any text counts.
    EXPECT_TRUE(request.Build({0, RuleIndex(L"KILL_PREIS"), L"310226", L"x", L""}).datesValid);
}

TEST(KillRuleLabels, DatesPricesOrPlain)
{
    // The labels follow from the flags alone: 4 picks the date texts, 8 the price texts, and
    // without either the plain ones are used.
    EXPECT_EQ(CKillRuleRequest::LabelIds(1 | 2 | 4), std::make_pair(IDS_KILL_FROM_DATE, IDS_KILL_TO_DATE));
    EXPECT_EQ(CKillRuleRequest::LabelIds(1 | 2 | 8), std::make_pair(IDS_KILL_FROM_PRICE, IDS_KILL_TO_PRICE));
    EXPECT_EQ(CKillRuleRequest::LabelIds(0), std::make_pair(IDS_KILL_FROM, IDS_KILL_TO));
}

// A German numeric locale (decimal comma), built into the test's home when the system has none.
class GermanNumericLocale
{
public:
    GermanNumericLocale()
    {
        // Asks for the current locale without changing it. The name is copied into a string
        // because a later setlocale call may overwrite the text behind the returned pointer.
        m_saved = std::setlocale(LC_NUMERIC, nullptr);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr)
            return;
        const auto folder = m_home.Root() / "locales";
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        std::filesystem::create_directories(folder);
        // localedef can end with an error status and still have written the locale, so the build
        // counts as failed only if the folder is missing as well.
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder / "de_DE.UTF-8"))
            return;
        // Has to be set before the next setlocale call, which looks for the locale in this folder.
        m_home.Environment().Set("LOCPATH", folder.string());
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    // The locale belongs to the whole process; without this step, later tests would format their
    // numbers with a comma.
    ~GermanNumericLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    // Asks for the decimal point actually in force, so it also answers correctly when the
    // constructor gave up early.
    bool Active() const { return *std::localeconv()->decimal_point == ','; }

private:
    vel::test::TempHome m_home;
    std::string m_saved;
};

TEST(KillRuleMargin, AlwaysWithAPointWhateverTheLocale)
{
    GermanNumericLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale available";
    const CKillRuleRequest request(kSearchParams, L"A");
    // The margin is formatted with six decimals, and a comma from the locale must not get into it.
    EXPECT_EQ(request.Build({2, 0, L"", L"", L"1.5"}).killData, L"2;0;0;1.500000;1");
    // What a German agent types reads the same.
    EXPECT_EQ(request.Build({2, 0, L"", L"", L"1,5"}).killData, L"2;0;0;1.500000;1");
    // The sign is kept, and the margin is sent for request type 0 too, not just for type 2.
    EXPECT_EQ(request.Build({0, 0, L"", L"", L"-0.25"}).killData, L"0;0;0;-0.250000;1");
}

}  // namespace
