/*
 * Accepts a number only when printing it back gives the same text; otherwise value stays
 * untouched.
 */
#include "grids/CellNumbers.h"

#include "grids/LineRecordReader.h"

bool ParseExactInt(const CString& text, int& value)
{
    const int number = FieldInt(text.Std());
    CString printed;
    printed.Format(L"%d", number);
    if (printed != text)
        return false;
    value = number;
    return true;
}
