// The airport section of the reference data and its cache file init/dlc.init, as the server
// and the disk may hand them over: the list stays sorted with well-formed codes, holds no more
// records than the text has, both selectors walk exactly the matching entries in list order,
// and the cache gives the list that parsing its text gives.
//   ./build-fuzz/bin/fuzz_AirportsFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzHome.h"
#include "FuzzWideInput.h"
#include "common/LoginDataCache.h"
#include "search/Airports.h"

namespace {

using Airport = CAirports::Airport;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsWellFormedCode(const CString& code)
{
    if (code.GetLength() > 3)
        return false;
    for (const wchar_t ch : code.Std()) {
        if (ch < L'A' || ch > L'Z')
            return false;
    }
    return true;
}

template <class Selector, class Matches>
void CheckSelector(std::unique_ptr<Selector> selector, const std::vector<Airport>& airports, Matches matches)
{
    Check(selector != nullptr);
    std::vector<CString> expected;
    for (const Airport& airport : airports) {
        if (matches(airport))
            expected.push_back(airport.code + L";" + airport.name);
    }
    std::vector<CString> walked;
    for (; selector->IsMatch() && walked.size() <= airports.size(); selector->Next())
        walked.push_back(selector->GetCode() + L";" + selector->GetName());
    Check(walked == expected);
    selector->Next();  // a walk that ended stays ended
    Check(!selector->IsMatch());
}

void CheckSelectors(const CAirports& list, const CString& needle, const CString& filter)
{
    const std::vector<Airport>& airports = list.GetAirports();
    CString lowerFilter(filter);
    lowerFilter.MakeLower();
    const auto passes = [&](const Airport& airport) {
        return lowerFilter.IsEmpty() || airport.markets.Find(lowerFilter) >= 0;
    };

    CString upperNeedle(needle);
    upperNeedle.MakeUpper();
    const bool codeNeedle = !needle.IsEmpty() && needle.GetLength() <= 3;
    CheckSelector(list.CreateIataCodeSelector(needle, filter), airports, [&](const Airport& airport) {
        return codeNeedle && airport.code.Left(upperNeedle.GetLength()) == upperNeedle && passes(airport);
    });
    CheckSelector(list.CreateAirportNameSelector(needle, filter), airports, [&](const Airport& airport) {
        return !needle.IsEmpty() && airport.name.GetLength() >= needle.GetLength() &&
            airport.name.Left(needle.GetLength()).CompareNoCase(needle) == 0 && passes(airport);
    });
}

// Every record takes two ";" of the text.
std::size_t MostRecords(std::wstring_view text)
{
    std::size_t separators = 0;
    for (const wchar_t ch : text)
        separators += ch == L';' ? 1 : 0;
    return separators / 2;
}

void CheckList(const CAirports& list, std::size_t mostRecords)
{
    const std::vector<Airport>& airports = list.GetAirports();
    Check(airports.size() <= mostRecords);
    for (std::size_t i = 0; i < airports.size(); ++i) {
        Check(IsWellFormedCode(airports[i].code));
        Check(i == 0 || !(airports[i].code < airports[i - 1].code));
        CString name;
        Check(list.GetAirportName(airports[i].code, name) == !airports[i].code.IsEmpty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::InitFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzWideInput(data, size);
    CAirports list;
    list.Parse(text);
    CheckList(list, MostRecords(text));

    const std::vector<Airport>& airports = list.GetAirports();
    const Airport* some = airports.empty() ? nullptr : &airports[size % airports.size()];
    const CString code = some != nullptr ? some->code : CString(text.substr(0, 2));
    const CString name = some != nullptr ? some->name.Left(2) : CString(text.substr(0, 3));
    const CString market = some != nullptr ? some->markets.Mid(size % 3, 2) : CString();
    for (const CString& needle : {code, code.Left(1), name})
        CheckSelectors(list, needle, market);
    CheckSelectors(list, code, CString());

    // The same records through the cache file as the login writes it; or, when the first
    // byte's top bit is clear, the input bytes themselves as a damaged file.
    const std::filesystem::path cacheFile = fuzzhome::InitFolder() / "dlc.init";
    const std::wstring firstLine = text.substr(0, text.find(L'\n'));
    const bool asWritten = size > 0 && (data[0] & 0x80) != 0;
    fuzzhome::WriteFile(cacheFile,
        asWritten ? CLoginDataCache::Encode(firstLine) : std::string(reinterpret_cast<const char*>(data), size));
    CAirports cached;
    Check(!cached.IsAirportCode(CString(L"\x1F")));  // no code holds a control character
    if (asWritten) {
        CAirports parsed;
        parsed.Parse(firstLine);
        Check(cached.GetAirports().size() == parsed.GetAirports().size());
        for (std::size_t i = 0; i < parsed.GetAirports().size(); ++i) {
            // Equal codes may come in either order; the codes themselves line up.
            Check(cached.GetAirports()[i].code == parsed.GetAirports()[i].code);
        }
    }
    CheckList(cached, asWritten ? MostRecords(firstLine) : size / 4);
    return 0;
}
