// Filling the terminal booking mask from a full gateway answer (every service and person row,
// the information block, the customer), against reading the same answer alone: what the
// mask's lookups cost on top of the XML parser.
#include <benchmark/benchmark.h>

#include <string>

#include "export/GridKLModel.h"
#include "export/MaskAnswer.h"
#include "export/MaskLayout.h"
#include "export/MaskSession.h"

namespace {

// The text goes in unescaped, so a caller must not pass & or <; the texts used here hold neither.
std::wstring Element(const std::wstring& name, const std::wstring& text)
{
    return L"<" + name + L">" + text + L"</" + name + L">";
}

// The body of the MERLIN element is collected first and wrapped in the header and root element at
// the end. Blocks are opened and closed by hand across several statements, so a block added here
// must keep the tags balanced.
CString FullAnswer()
{
    std::wstring merlin = Element(L"Action", L"BA") + Element(L"TourOperator", L"TUI") +
        Element(L"TravelType", L"PAUS") + Element(L"NumberOfPersons", L"2") + Element(L"ProcessNo", L"123456") +
        Element(L"MessageCode", L"000") + Element(L"MessageTourOperator", L"BUCHUNG MOEGLICH") +
        Element(L"MultiFunctionLine", L"MFZ");
    merlin += L"<ServicesBlock><Data>";
    for (int i = 0; i < 5; ++i) {
        merlin += L"<Row>" + Element(L"Mark", L"X") + Element(L"Request", L"H") + Element(L"Service", L"HAM12345") +
            Element(L"Accomodation", L"DZMEER") + Element(L"Allocation", L"HP") + Element(L"Count", L"2") +
            Element(L"DateOfDeparture", L"010727") + Element(L"DateOfReturn", L"080727") +
            Element(L"Assignment", L"1-2") + Element(L"Cancellation", L"OK") + Element(L"ServicePrice", L"1499") +
            L"</Row>";
    }
    merlin += L"</Data></ServicesBlock><Information>";
    for (int i = 0; i < 12; ++i)
        merlin += Element(L"InfoBlock", L"INFORMATIONSZEILE " + std::to_wstring(i) + std::wstring(50, L'.'));
    merlin += L"</Information>" + Element(L"Remark", L"BEMERKUNG") + Element(L"TotalAmount", L"2998");
    merlin += L"<PersonBlock><Data>";
    // The loop alone sets how many person rows there are; the NumberOfPersons element above stays
    // at 2.
    for (int j = 0; j < 8; ++j) {
        merlin += L"<Row>" + Element(L"Address", L"H") + Element(L"Name", L"MUSTERMANN/MAX") + Element(L"Age", L"42") +
            Element(L"Price", L"1499") + L"</Row>";
    }
    merlin += L"</Data></PersonBlock><Customer>" + Element(L"KDNR", L"123456") + Element(L"EMail", L"max@example.org") +
        Element(L"FirstName", L"MAX") + Element(L"LastName", L"MUSTERMANN") + Element(L"Street", L"HAUPTSTR. 1") +
        Element(L"ZipCode", L"10115") + Element(L"Location", L"BERLIN") + Element(L"Telephone", L"030123456") +
        L"</Customer>" + Element(L"PageCode", L"1");
    return CString(L"<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<MerlinxResponse><SystemHeader>" +
        Element(L"TerminalID", L"T0815") + Element(L"KLBUCHID", L"B4711") + L"</SystemHeader><MERLIN>" + merlin +
        L"</MERLIN></MerlinxResponse>");
}

void ParseAnswerAlone(benchmark::State& state)
{
    const CString answer = FullAnswer();
    for (auto _ : state) {
        // Built inside the loop, so each iteration pays for the parse and for freeing the parsed
        // answer.
        const CMaskAnswer parsed(answer);
        benchmark::DoNotOptimize(parsed.Root());
    }
    // GetLength counts characters, so the rate is in characters per second. FillMaskFromAnswer
    // counts the same way on the same text, which keeps the two rates comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * answer.GetLength());
}
BENCHMARK(ParseAnswerAlone);

void FillMaskFromAnswer(benchmark::State& state)
{
    const CString answer = FullAnswer();
    CGridKLModel grid(CMaskLayout::kMaskRows, 0, 0);
    // The mask is laid out once, before timing starts. Grid and session then live through all
    // iterations, so from the second one on the answer is applied over a mask that already holds
    // it.
    CMaskLayout::BuildMask(grid);
    CMaskSession session;
    for (auto _ : state) {
        // Parsed anew each time, as in ParseAnswerAlone, so that the difference between the two
        // times is the cost of ApplyAnswer.
        const CMaskAnswer parsed(answer);
        benchmark::DoNotOptimize(session.ApplyAnswer(parsed, true, grid));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * answer.GetLength());
}
BENCHMARK(FillMaskFromAnswer);

}  // namespace
