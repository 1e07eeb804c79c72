// CXmlReader walking a tour-operator document of about 1 MB the way the operator model reads
// the login reference data: the filter string, then every tourOperatorSet by index with its
// short and long name.
#include "common/XmlReader.h"
#include "platform/CodePage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Writes the number as three base-36 digits after the T, lowest digit first: 37 gives B, B, A, so
// "TBBA". The number must not be negative, and codes repeat from 46656 on.
std::wstring OperatorCode(int number)
{
    static constexpr wchar_t kDigits[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring code = L"T";
    for (int i = 0; i < 3; ++i) {
        code += kDigits[number % 36];
        number /= 36;
    }
    return code;
}

// Sets `operators` to the number of sets written, which the benchmark later compares with what it
// read.
std::wstring TourOperatorDocument(std::size_t minimumLength, int& operators)
{
    std::wstring filter;
    std::wstring sets;
    operators = 0;
    // Counts wide characters of both growing parts but not the fixed wrapper, so the document ends
    // slightly longer than the minimum.
    while (filter.size() + sets.size() < minimumLength) {
        const std::wstring code = OperatorCode(operators);
        filter += code + L",10,20," + std::to_wstring(operators % 256) + L";";
        sets += L"<tourOperatorSet id=\"" + std::to_wstring(operators) + L"\">\r\n  <tourOperatorShort>" + code +
            L"</tourOperatorShort>\r\n  <tourOperatorLong>Reiseveranstalter " + code +
            L" GmbH &amp; Co. KG</tourOperatorLong>\r\n</tourOperatorSet>\r\n";
        ++operators;
    }
    return L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<touroperators>\r\n<filterString>" + filter +
        L"</filterString>\r\n" + sets + L"</touroperators>\r\n";
}

// The document is built once outside the timed loop, while a new reader is constructed in each
// iteration and so counts towards the time.
void BM_XmlReaderTourOperatorWalk(benchmark::State& state)
{
    int operators = 0;
    const std::wstring document = TourOperatorDocument(1 << 20, operators);
    int found = 0;
    for (auto _ : state) {
        CXmlReader reader(document);
        if (!reader.IsXmlDoc()) {
            state.SkipWithError("no XML document");
            break;
        }
        reader.IntoElem();
        if (reader.FindElem(L"filterString")) {
            benchmark::DoNotOptimize(reader.GetElemContent());
        }
        // The same leave-and-enter pair ends each round of the loop below, so every indexed search
        // starts from a freshly entered level.
        reader.OutOfElem();
        reader.IntoElem();
        // A long name takes 40 characters even with its entity left undecoded, well within 128.
        wchar_t shortName[128];
        wchar_t longName[128];
        // Reset per pass, so the check after the loop compares a single pass with `operators`.
        found = 0;
        // Ends at the first index without a match, so a full walk makes one search more than there
        // are operators.
        for (int n = 0; reader.FindElem(L"tourOperatorSet", n); ++n) {
            reader.GetChildData(L"tourOperatorShort", shortName, 128, 1, false);
            reader.GetChildData(L"tourOperatorLong", longName, 128, 1, false);
            benchmark::DoNotOptimize(shortName);
            benchmark::DoNotOptimize(longName);
            ++found;
            reader.OutOfElem();
            reader.IntoElem();
        }
    }
    if (found != operators) {
        state.SkipWithError("not every operator was read");
    }
    state.counters["operators"] = static_cast<double>(operators);
    // Bytes of the document as it arrives (UTF-8), not of its wide characters in memory.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(WideToUtf8(document).size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * operators);
}
BENCHMARK(BM_XmlReaderTourOperatorWalk)->Unit(benchmark::kMillisecond);

}  // namespace
