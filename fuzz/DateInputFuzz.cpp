// Any typed text with any "today": the text and the date must agree whenever a date is
// returned, and a too-short text must stay as it was.
#include "common/DateInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    std::tm today{};
    today.tm_year = 1 + data[0] * 40;  // 1901 .. 12101
    today.tm_mon = data[1] % 12;
    today.tm_mday = 1 + data[2] % 28;
    const std::wstring typed(data + 3, data + size);

    CString text(typed);
    std::tm date{};
    UINT message = 0;
    const int result = ParseDateInput(date, text, (data[1] & 0x80) != 0, today, &message);

    CString shown;
    shown.Format(L"%02d.%02d.%04d", date.tm_mday, date.tm_mon + 1, date.tm_year + 1900);
    const bool agrees = result != DATE_INPUT_VALID || (text == shown && date.tm_wday >= 1 && date.tm_wday <= 7);
    const bool untouched = result != DATE_INPUT_TOO_SHORT || text.Std() == typed;
    if (!agrees || !untouched || (message != 0 && result != DATE_INPUT_INVALID)) {
        __builtin_trap();
    }
    return 0;
}
