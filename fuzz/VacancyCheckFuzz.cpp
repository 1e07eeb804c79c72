// The answer of a vacancy check handed to OnServerResponse as the request service hands it
// over, then every reading of the kept "Vacancy" object the windows make.
//   ./build-fuzz/bin/fuzz_VacancyCheckFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <json/value.h>

#include "FuzzHome.h"
#include "FuzzWideInput.h"
#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "offers/VakanzData.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::DataFolder();  // the failure lines go to a log of the private home
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring answer = FuzzWideInput(data, size);
    CNewXmlAvailabilityAndPriceChecker checker(nullptr, L"CID", 100001, 7, 651, L"25;25", L"fuzz");
    checker.OnServerResponse(answer.c_str());
    static_cast<void>(checker.IsAvailable());
    static_cast<void>(checker.GetStatus(1, 2, 3, 4, 5));
    static_cast<void>(checker.GetStatusText());
    static_cast<void>(checker.GetTotalPrice());
    static_cast<void>(checker.GetPriceInformation());
    static_cast<void>(checker.GetFlightJson());
    CString code;
    CString name;
    static_cast<void>(checker.GetFlightDestination(code, name));
    static_cast<void>(checker.GetCautionText());
    static_cast<void>(checker.GetSessionId());
    CVacancyFlights flights;
    static_cast<void>(checker.GetFlights(flights));
    static_cast<void>(checker.GetXmlModusName());
    Check(checker.HasAnswer() || checker.GetVacancyJson().isNull());
    return 0;
}
