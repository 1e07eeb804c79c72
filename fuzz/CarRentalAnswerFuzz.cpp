// Feeds arbitrary text to the readers of the car-rental partner's answers (car list and
// regional conditions) and builds the booking document from what they read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/CarRentalAnswer.h"
#include "export/CarRentalBooking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One character per byte keeps the markup under the fuzzer's control; every other input also
    // goes past the declaration test.
    std::wstring text(data, data + size);
    if (size % 2 == 0)
        text.insert(0, L"<?xml version='1.0'?>");
    if (const auto list = CCarRentalAnswer::ReadCarList(text)) {
        std::tm start{};
        start.tm_mday = 1;
        start.tm_mon = 6;
        start.tm_year = 127;
        for (const SRentalCar& car : list->cars)
            (void)CCarRentalBooking::BookingXml(L"2", list->pickup, car.sippCode, start, 7);
    }
    (void)CCarRentalAnswer::ReadConditions(text);
    std::tm date{};
    std::tm today{};
    today.tm_year = 126;
    (void)CCarRentalBooking::ReadStartDate(CString(text.substr(0, 16)), today, date);
    return 0;
}
