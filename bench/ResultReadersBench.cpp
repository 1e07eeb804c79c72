// Reading the regions and one-way pages (build/bin/bench_ResultReadersBench; use a Release build),
// each against the line split of the same text (bench/support/PlainSplit.h) in the same run:
//   BM_RegionsSplit / BM_ParseRegions      500 regions of 12 lines; the reader keeps every used
//                                          field as the text of its cell
//   BM_OneWaySplit / BM_ReadOneWay         500 flights of 20 lines; the reader makes every cell
//                                          text of the row (dates, weekday, times, prices, tips)
// Goal for both readers: at least a third of the split's bytes per second; each reader prints
// of_baseline_speed, its bytes per second over its split's in this run.
#include <benchmark/benchmark.h>

#include <memory>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/BaselineRatio.h"
#include "support/PlainSplit.h"
#include "grids/OneWayAnswer.h"
#include "grids/RegionsAnswer.h"

namespace {

using vel::bench::SetBytes;
using vel::bench::SplitLines;

constexpr int kRegions = 500;
constexpr int kFlights = 500;

CString RegionsAnswerText()
{
    std::wstring text = std::to_wstring(kRegions) + L"\nh1\nh2\nh3\nh4\n";
    for (int i = 1; i <= kRegions; ++i) {
        const std::wstring n = std::to_wstring(i);
        text += L"DE" + n + L"\n" + std::to_wstring(100 + i) + L"\n" + std::to_wstring(10 + i % 7) + L"\nPMI\n\n\n" +
            std::to_wstring(i % 300) + L"\n" + std::to_wstring(i % 101) + L"\n\n" + std::to_wstring(199 + i % 900) +
            L"\nPMI\n" + (i % 11 == 0 ? L"1" : L"0") + L"\n";
    }
    return CString(text);
}

CString OneWayAnswerText()
{
    std::wstring text = std::to_wstring(kFlights) + L"\n";
    for (int i = 0; i < kFlights; ++i) {
        const std::wstring n = std::to_wstring(i);
        std::vector<std::wstring> lines(ONEWAY_RECORD_LINES);
        lines[OneWayLine::Key] = L"OW" + n;
        lines[OneWayLine::Departure] = std::to_wstring(1811838900 + i * 3600);
        lines[OneWayLine::DepartureAirport] = i % 2 == 0 ? L"FRA" : L"MUC";
        lines[OneWayLine::TourOperator] = L"AIR";
        lines[OneWayLine::Price] = std::to_wstring(99 + i % 300);
        lines[OneWayLine::Flags] = std::to_wstring(i % 8);
        lines[OneWayLine::Times] = L"01.06. 08:15 - 10:40|AB" + std::to_wstring(1000 + i);
        lines[OneWayLine::Codes] = L"XQ77;AIR";
        lines[OneWayLine::Percent] = std::to_wstring(i % 101);
        lines[OneWayLine::Marked] = i % 13 == 0 ? L"1" : L"0";
        lines[OneWayLine::DestinationAirport] = i % 50 < 25 ? L"PMI" : L"AYT";
        for (const std::wstring& line : lines)
            text += line + L"\n";
    }
    return CString(text);
}

SOneWayRules GermanRules()
{
    SOneWayRules rules;
    rules.priceSuffix = L",-";
    rules.airportName = [](const CString& code) {
        return code == L"FRA" ? CString(L"Frankfurt") : code == L"PMI" ? CString(L"Palma") : CString();
    };
    return rules;
}

void BM_RegionsSplit(benchmark::State& state)
{
    const CString text = RegionsAnswerText();
    std::vector<std::wstring_view> lines;
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        SplitLines(text.Std(), lines);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, text);
    vel::bench::KeepBaselineSpeed(clock, "regions_split", vel::bench::TextBytes(text));
}
BENCHMARK(BM_RegionsSplit)->Unit(benchmark::kMicrosecond);

void BM_ParseRegions(benchmark::State& state)
{
    const CString text = RegionsAnswerText();
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        SRegionsAnswer answer = ParseRegionsAnswer(text, false, kRegions);
        benchmark::DoNotOptimize(answer.records.data());
    }
    SetBytes(state, text);
    vel::bench::ReportShareOfBaselineSpeed(
        state, clock, "regions_split", vel::bench::TextBytes(text), "of_baseline_speed");
}
BENCHMARK(BM_ParseRegions)->Unit(benchmark::kMicrosecond);

void BM_OneWaySplit(benchmark::State& state)
{
    const CString text = OneWayAnswerText();
    std::vector<std::wstring_view> lines;
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        SplitLines(text.Std(), lines);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, text);
    vel::bench::KeepBaselineSpeed(clock, "one_way_split", vel::bench::TextBytes(text));
}
BENCHMARK(BM_OneWaySplit)->Unit(benchmark::kMicrosecond);

void BM_ReadOneWay(benchmark::State& state)
{
    setenv("TZ", "Europe/Berlin", 1);
    // Handed over as the grid hands over the request's answer: kept, not copied.
    const auto text = std::make_shared<const CString>(OneWayAnswerText());
    const SOneWayRules rules = GermanRules();
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        SOneWayAnswer answer = ReadOneWayAnswer(text, rules, CString(), CString());
        benchmark::DoNotOptimize(answer.records.data());
    }
    SetBytes(state, *text);
    vel::bench::ReportShareOfBaselineSpeed(
        state, clock, "one_way_split", vel::bench::TextBytes(*text), "of_baseline_speed");
}
BENCHMARK(BM_ReadOneWay)->Unit(benchmark::kMicrosecond);

}  // namespace
