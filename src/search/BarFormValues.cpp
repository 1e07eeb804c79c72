/*
 * Reads the operator, adults and child age fields into the forms that search parameters need,
 * skipping child ages that are not above 0.
 */
#include "search/BarFormValues.h"

#include "search/SearchBarIds.h"

namespace {

constexpr int kChildAgeFields[] = {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4};

}  // namespace

CString CBarFormValues::FirstTourOperator(const CString& operators)
{
    CString first = operators;
    // Turning every separator into ";" leaves one search to do. "ABC+DEF" gives "ABC", but a
    // leading separator gives an empty text.
    for (wchar_t separator : {L' ', L'+', L',', L'|'})
        first.Replace(separator, L';');
    const int end = first.Find(L';');
    return end < 0 ? first : first.Left(end);
}

int CBarFormValues::AdultCount(const CSearchForm& form)
{
    return form.GetSelection(BarId::Adults) + 1;
}

int CBarFormValues::PackedChildAges(const CSearchForm& form)
{
    unsigned packed = 0;
    for (int field : kChildAgeFields) {
        // An unsigned reading: a field with a sign holds no number.
        const int age = form.GetNumber(field);
        // The remainder keeps an age within its own byte, and unsigned arithmetic lets four ages
        // fill all 32 bits without signed overflow.
        if (age > 0)
            packed = packed * 256 + static_cast<unsigned>(age) % 256;
    }
    return static_cast<int>(packed);
}

CString CBarFormValues::PersonsParam(const CSearchForm& form, const CString& prefix)
{
    CString persons = prefix;
    for (int adult = 0; adult < AdultCount(form); ++adult)
        persons += L"25;";
    for (int field : kChildAgeFields) {
        const int age = form.GetNumber(field);
        if (age > 0)
            persons.AppendFormat(L"%d;", age);
    }
    return persons;
}
