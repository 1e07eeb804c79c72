#pragma once

// Values both search bars read from their form the same way: the first tour operator of the
// operator field, the adults count, the child ages packed into one number and the persons item
// of the search parameters.

#include "platform/CString.h"
#include "search/SearchForm.h"

class CBarFormValues
{
public:
    // The operator field's text up to its first separator (blank, "+", "," or "|" count as ";").
    static CString FirstTourOperator(const CString& operators);
    // The selection of the adults combo plus 1 (0 without a selection).
    static int AdultCount(const CSearchForm& form);
    // Each child age above 0, in field order, as one byte: ages 5 and 7 give 0x0507.
    static int PackedChildAges(const CSearchForm& form);
    // `prefix` + "25;" per adult + "<age>;" per child age above 0.
    static CString PersonsParam(const CSearchForm& form, const CString& prefix);
};
