// The vacancy check's reading of an answer with 9 travellers and 8 flight segments: the parse
// into the kept answer plus every accessor the dialogs call, against a bare JsonCpp parse of
// the same text.
#include "offers/NewXmlAvailabilityAndPriceChecker.h"

#include <benchmark/benchmark.h>

#include <json/json.h>

#include <string>

#include "offers/VacancyOutcome.h"
#include "platform/CodePage.h"

namespace {

// One flight segment as a JSON object. The start time carries a +02:00 offset and the end time a
// fraction with Z, so both notations get read.
std::wstring Segment(int n)
{
    const std::wstring number = std::to_wstring(n);
    // The first raw literal ends inside the open "VALUE" string and the next begins with its
    // closing quote, so n = 10 yields "KV 10".
    return LR"({"DepartureAirport":{"IataCode":{"VALUE":"MUC"},"VALUE":"München"},
        "DestinationAirport":{"IataCode":{"VALUE":"PMI"},"VALUE":"Palma de Mallorca"},
        "Airline":{"CarrierCode":{"VALUE":"KV"},"VALUE":"Korvell Air"},"FlightNumber":{"VALUE":"KV )" +
        number + LR"("},"FlightDateTimeSpan":{"Start":{"VALUE":"2025-06-01T06:10:00+02:00"},
        "End":{"VALUE":"2025-06-01T08:25:00.123Z"}}})";
}

// Splices the generated lists into a fixed frame; the six braces at the end close the inbound
// segments, Flight, Package, Offer, Vacancy and the root.
std::wstring Answer()
{
    std::wstring prices;
    // Nine prices, 400.00 to 408.00, add up to 3636.00, not to the 3636.50 given as the total.
    for (int i = 0; i < 9; ++i)
        prices += std::wstring(i ? L"," : L"") + L"{\"Amount\":{\"VALUE\":\"" + std::to_wstring(400 + i) + L".00\"}}";
    std::wstring outbound;
    std::wstring inbound;
    // Outbound flights are numbered 0 to 3 and inbound 10 to 13, so all eight segments differ.
    for (int i = 0; i < 4; ++i) {
        outbound += (i ? L"," : L"") + Segment(i);
        inbound += (i ? L"," : L"") + Segment(10 + i);
    }
    return LR"({"Vacancy":{"Status":{"Status":{"VALUE":"Available"},"StatusText":{"VALUE":"Plätze frei"}},
        "SessionID":{"VALUE":"VS-1"},"PriceInformation":{"TotalPrice":{"Amount":{"VALUE":"3636.50",
        "Currency":{"VALUE":"EUR"}}},"TravellerPriceList":{"TravellerPrice":[)" +
        prices + LR"(]}},"Cautions":{"Caution":[{"Type":{"VALUE":"B1"},"VALUE":"Reisepass"},
        {"Type":{"VALUE":"I"},"VALUE":"intern"}]},"Offer":{"Package":{"Flight":{"OutboundFlightSegments":{
        "DestinationAirport":{"IataCode":{"VALUE":"PMI"},"VALUE":"Palma"},"FlightSegment":[)" +
        outbound + LR"(]},"InboundFlightSegments":{"FlightSegment":[)" + inbound + L"]}}}}}}";
}

void CheckerReadsTheAnswer(benchmark::State& state)
{
    const std::wstring answer = Answer();
    // Built once, outside the timing. The list has nine entries, matching the nine prices and the
    // 9 passed to MakeVacancyOutcome.
    CNewXmlAvailabilityAndPriceChecker checker(nullptr, L"C", 123456, 1, 654, L"25;25;25;25;25;25;25;7;7", L"");
    for (auto _ : state) {
        // Has to precede the accessors, which read the answer it keeps.
        checker.OnServerResponse(answer.c_str());
        const SVacancyOutcome outcome = MakeVacancyOutcome(checker, L"1", 9);
        CVacancyFlights flights;
        checker.GetFlights(flights);
        // The sum means nothing; it only keeps the results in use so the compiler cannot drop the
        // work.
        benchmark::DoNotOptimize(outcome.unitPrices.size() + flights.outbound.size() +
            checker.GetCautionText().GetLength() + checker.GetSessionId().GetLength() + checker.GetTotalPrice());
    }
}
BENCHMARK(CheckerReadsTheAnswer);

void BareJsonCppParse(benchmark::State& state)
{
    // Converted before the loop because JsonCpp reads narrow text, so the baseline's time excludes
    // the conversion.
    const std::string answer = WideToUtf8(Answer());
    for (auto _ : state) {
        Json::Value root;
        Json::Reader reader;
        benchmark::DoNotOptimize(reader.parse(answer, root, true));
        benchmark::DoNotOptimize(root.size());
    }
}
BENCHMARK(BareJsonCppParse);

}  // namespace
