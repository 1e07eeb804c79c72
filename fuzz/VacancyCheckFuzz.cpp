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
    const bool available = checker.IsAvailable();
    const int status = checker.GetStatus(1, 2, 3, 4, 5);
    const CString statusText = checker.GetStatusText();
    const int totalPrice = checker.GetTotalPrice();
    const Json::Value prices = checker.GetPriceInformation();
    const Json::Value flight = checker.GetFlightJson();
    CString code;
    CString name;
    const bool destination = checker.GetFlightDestination(code, name);
    const CString cautions = checker.GetCautionText();
    const CString sessionId = checker.GetSessionId();
    CVacancyFlights flights;
    const bool withFlights = checker.GetFlights(flights);
    static_cast<void>(checker.GetXmlModusName());
    // A kept "Vacancy" that is null, {} or [] is an empty answer: every reading gives its default.
    Check(!checker.HasAnswer() || !checker.GetVacancyJson().isNull());
    if (!checker.HasAnswer()) {
        Check(!available && status == 5 && statusText.IsEmpty() && totalPrice == 0 && prices.isNull());
        Check(flight.isNull() && !destination && cautions.IsEmpty() && sessionId.IsEmpty() && !withFlights);
        Check(flights.outbound.empty() && flights.inbound.empty());
    }
    return 0;
}
