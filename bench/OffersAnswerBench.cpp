// Reading an offers answer (build/bin/bench_OffersAnswerBench; use a Release build):
//   BM_SplitLinesBaseline   the lines of a 200-offer answer with its header block found with
//                           wmemchr into a vector of views: the floor any reader has to pay
//   BM_ParseOffersAnswer    ParseOffersAnswer of the same text: the header block's six lists
//                           sorted into choices and the 200 records of 21 lines read in place;
//                           goal: at least half the baseline's bytes per second
//   BM_ParseOffersAnswerCells  the same, then every field of every record as the text of its cell
#include <benchmark/benchmark.h>

#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "support/PlainSplit.h"
#include "grids/OffersAnswer.h"

namespace {

using vel::bench::SetBytes;
using vel::bench::SplitLines;

constexpr int kOffers = 200;

// The header block as the server writes it, then the count and 200 records.
CString OffersAnswerText()
{
    std::wstring text;
    for (int line = 0; line < 16; ++line)
        text += L"h" + std::to_wstring(line) + L"\n";
    auto list = [&](int count, auto entry) {
        text += std::to_wstring(count) + L"\n";
        for (int i = 0; i < count; ++i)
            text += entry(i) + L"\n";
    };
    list(12, [](int i) { return L"A" + std::to_wstring(10 + i) + L";" + std::to_wstring(i); });
    list(6, [](int i) { return L"D" + std::to_wstring(i) + L";1"; });
    list(8, [](int i) { return std::to_wstring(3 + i * 2) + L";4"; });
    list(10, [](int i) { return std::to_wstring(1 << i) + L";2"; });
    list(7, [](int i) { return std::to_wstring(1 << i) + L";3"; });
    list(30, [](int i) { return L"OP" + std::to_wstring(i) + L";5;" + (i % 3 == 0 ? L"0" : L"1"); });
    text += std::to_wstring(kOffers) + L"\n";
    for (int i = 0; i < kOffers; ++i) {
        const std::wstring n = std::to_wstring(i);
        text += std::to_wstring(40000000 + i) + L"\n" + std::to_wstring(1780308000 + i * 86400) +
            L"\n7\nFRA\n1\n\n4\nTUI-X\n" + std::to_wstring(400 + i) + L"\n0\n\n\n\nDoppelzimmer Meerblick " + n +
            L"\n\ninkl. Mietwagen,Transfer\nPMI12;654;PAUSCHAL;;;;;;;800\nBC" + n + L"\n90\n0\nPMI\n";
    }
    return CString(text);
}

SOffersHeaderRules Rules()
{
    SOffersHeaderRules rules;
    rules.roomCode = [](DWORD bits) { return bits % 3 == 0 ? CString(L"DZ") : CString(L"EZ"); };
    rules.mealCode = [](int bit) { return bit % 2 == 0 ? CString(L"HP") : CString(L"AI"); };
    rules.knowsOperator = [](const CString&) { return true; };
    return rules;
}

void BM_SplitLinesBaseline(benchmark::State& state)
{
    const CString text = OffersAnswerText();
    std::vector<std::wstring_view> lines;
    lines.reserve(8000);
    for (auto _ : state) {
        SplitLines(text.Std(), lines);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, text);
}
BENCHMARK(BM_SplitLinesBaseline)->Unit(benchmark::kMicrosecond);

void BM_ParseOffersAnswer(benchmark::State& state)
{
    const CString text = OffersAnswerText();
    const SOffersHeaderRules rules = Rules();
    for (auto _ : state) {
        const SOffersAnswer answer = ParseOffersAnswer(text, &rules, 200);
        benchmark::DoNotOptimize(answer.records.data());
    }
    SetBytes(state, text);
}
BENCHMARK(BM_ParseOffersAnswer)->Unit(benchmark::kMicrosecond);

void BM_ParseOffersAnswerCells(benchmark::State& state)
{
    const CString text = OffersAnswerText();
    const SOffersHeaderRules rules = Rules();
    for (auto _ : state) {
        const SOffersAnswer answer = ParseOffersAnswer(text, &rules, 200);
        for (const SOfferLines& lines : answer.records) {
            for (int line = 0; line < OFFER_RECORD_LINES; ++line) {
                const CString cell = OfferField(lines, line);
                benchmark::DoNotOptimize(cell.GetString());
            }
        }
    }
    SetBytes(state, text);
}
BENCHMARK(BM_ParseOffersAnswerCells)->Unit(benchmark::kMicrosecond);

}  // namespace
