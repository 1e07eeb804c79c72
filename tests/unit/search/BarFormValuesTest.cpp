/*
 * Checks how the person fields and the operator text of a search bar become request values.
 * PersonsForm builds a form with an adults list and four age fields, and each row of the first
 * table is read three ways: as persons text, as ages packed into one number and as an adult count.
 * The second table cuts the first operator code out of a typed list.
 */
#include "search/BarFormValues.h"

#include <gtest/gtest.h>

#include "search/SearchBarIds.h"

namespace {

CSearchForm PersonsForm(int adultsSelection, const wchar_t* a1, const wchar_t* a2, const wchar_t* a3, const wchar_t* a4)
{
    CSearchForm form;
    form.Add(BarId::Adults);
    form.SetItems(BarId::Adults, {L"1", L"2", L"3", L"4"});
    form.SetSelection(BarId::Adults, adultsSelection);
    const int fields[] = {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4};
    const wchar_t* ages[] = {a1, a2, a3, a4};
    for (int i = 0; i < 4; ++i) {
        form.Add(fields[i]);
        form.SetText(fields[i], ages[i]);
    }
    return form;
}

TEST(BarFormValues, PersonsAdultsAndChildAges)
{
    struct Case
    {
        // The selected index, not the count: 1 means two adults, and -1 means no selection and no
        // adult.
        int adults;
        const wchar_t *a1, *a2, *a3, *a4;
        const wchar_t* persons;
        // Each age above zero moves the earlier ones up by one byte, so 5 and 12 give 5 * 256 + 12
        // = 0x050C.
        int packed;
        int adultCount;
    };
    const Case cases[] = {
        {1, L"5", L"12", L"", L"", L"p=25;25;5;12;", 0x050C, 2},
        {-1, L"", L"", L"", L"", L"p=", 0, 0},
        {0, L"0", L"4", L"0", L"0", L"p=25;4;", 0x04, 1},
        {3, L"0", L"3", L"0", L"12", L"p=25;25;25;25;3;12;", 0x030C, 4},
        {0, L"5", L"7", L"", L"", L"p=25;5;7;", 0x0507, 1},
        {0, L"300", L"", L"", L"", L"p=25;300;", 300 % 256, 1},  // one byte per age
        {0, L"-3", L"", L"", L"", L"p=25;", 0, 1},
    };
    for (const Case& c : cases) {
        const CSearchForm form = PersonsForm(c.adults, c.a1, c.a2, c.a3, c.a4);
        EXPECT_EQ(CBarFormValues::PersonsParam(form, L"p="), CString(c.persons)) << c.persons;
        EXPECT_EQ(CBarFormValues::PackedChildAges(form), c.packed) << c.persons;
        EXPECT_EQ(CBarFormValues::AdultCount(form), c.adultCount) << c.persons;
    }
    // A bar without the fields sends the prefix alone.
    EXPECT_EQ(CBarFormValues::PersonsParam(CSearchForm(), L"p="), CString(L"p="));
}

TEST(BarFormValues, FirstTourOperator)
{
    // The code ends at the first separator, so a leading one, as in ";TUI", leaves an empty code.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"TUI,NEC", L"TUI"},
        {L"FTI+ITS", L"FTI"},
        {L"ALL|X", L"ALL"},
        {L"DER TUI", L"DER"},
        {L"XTUI", L"XTUI"},
        {L"", L""},
        {L";TUI", L""},
    };
    for (const auto& [text, first] : cases)
        EXPECT_EQ(CBarFormValues::FirstTourOperator(text), CString(first)) << std::wstring(text);
}

}  // namespace
