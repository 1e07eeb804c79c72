// The search parameter string of a fully filled package search, against a plain concatenation
// of the same items: what the form reading, escaping, operator query, date parsing and profile
// calls cost on top of the text itself. The builder's two application-log lines are part of it.
#include "search/SearchParamsBuilder.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <string>

#include "net/JsonText.h"
#include "search/SearchBarIds.h"
#include "search/VAModel.h"

namespace {

// Takes the place of the program's profile, grids and message boxes, so a timed run does no
// outside work. Writes are only added to a sum and reads hand back the caller's default, so
// nothing one iteration writes can change what the next one reads.
class CQuietHost : public ISearchParamsHost
{
public:
    void WriteProfileInt(const wchar_t*, int value) override { m_sink += value; }
    void WriteProfileString(const wchar_t*, const CString& value) override { m_sink += value.GetLength(); }
    int GetProfileInt(const wchar_t*, int defaultValue) override { return defaultValue; }
    CString GetProfileString(const wchar_t*, const wchar_t*, const CString& defaultValue) override
    {
        return defaultValue;
    }
    void ShowMessage(UINT) override { }
    void ShowMessageText(const CString&) override { }
    std::optional<SOffersGridFilters> GetGridFilters(int) override { return std::nullopt; }
    // An engaged optional holding false, unlike the empty one from GetGridFilters: the grid gives
    // an answer, and the answer is no.
    std::optional<bool> HotelsGridHasMapPlaceSelection() override { return false; }
    int GetCurrentRegionId() override { return 0; }
    std::vector<DWORD> FindHotelTagHits(const std::set<DWORD>&, int) override { return {}; }
    std::vector<DWORD> FindAgencyTagHits(DWORD, int) override { return {}; }
    void OnTagSelectionCleared() override { }

private:
    long long m_sink = 0;
};

// Forty package operators.
CVAModel MakeModel()
{
    CVAModel model;
    Json::Value login;
    std::string errors;
    ParseJsonText(
        R"({"va2port": {"652": 1, "653": 2, "654": 12, "655": 16}, "weights_switch": 1735689600})", login, errors);
    model.FromLoginJson(login);
    std::wstring filter;
    // Yields O100,5,5,4; up to O139,5,5,4; with a semicolon after the last entry too. The plain
    // concatenation lists the same names O100 to O139, so both loops must keep the same count and
    // start.
    for (int index = 0; index < 40; ++index)
        filter += L"O" + std::to_wstring(100 + index) + L",5,5,4;";
    model.FromXml(L"<?xml version=\"1.0\"?><d><filterString>" + filter + L"</filterString></d>");
    return model;
}

void FillForm(CSearchForm& form)
{
    // The fields are added first, then get their items and selection below.
    for (const int id : {BarId::Adults, BarId::Stars, BarId::Board, BarId::Room, BarId::Transfer})
        form.Add(id);
    form.SetItems(BarId::Adults, {L"1", L"2", L"3", L"4"});
    // Selections are zero-based positions in the item list, so 1 picks "2" here and 3 picks "HP"
    // for the board.
    form.SetSelection(BarId::Adults, 1);
    form.SetItems(BarId::Stars, {L"egal", L"3", L"4", L"5"});
    form.SetSelection(BarId::Stars, 2);
    form.SetItems(BarId::Board, {L"egal", L"UE", L"F", L"HP"});
    form.SetSelection(BarId::Board, 3);
    // Nine identical texts: only the selected position can tell the rooms apart.
    form.SetItems(BarId::Room, std::vector<CString>(9, L"r"));
    form.SetSelection(BarId::Room, 2);
    form.SetItems(BarId::Transfer, {L"egal", L"mit"}, {0, 1});
    form.SetSelection(BarId::Transfer, 1);
    // The texts give the conversions something to do: the hotel name has spaces and an ampersand,
    // which become Sonne+%26+Meer, and the two airport lists use different separators.
    const std::pair<int, const wchar_t*> texts[] = {
        {BarId::ChildAge1, L"8"},
        {BarId::HotelName, L"Sonne & Meer"},
        {BarId::Place, L"Playa de Palma"},
        {BarId::Price, L"1500"},
        {BarId::TourOperators, L""},
        {BarId::DepartureAirports, L"MUC FRA DUS"},
        {BarId::DestAirports, L"PMI, IBZ"},
        {BarId::DateHin, L"010830"},
        {BarId::DateRue, L"300830"},
        {BarId::Duration, L"7"},
        {BarId::DurationTo, L"14"},
    };
    for (const auto& [id, text] : texts) {
        form.Add(id);
        form.SetText(id, text);
    }
    form.Add(BarId::FeatureSeaView).checked = true;
}

void BM_GetParams(benchmark::State& run)
{
    const CVAModel model = MakeModel();
    CSearchForm form;
    FillForm(form);
    SSearchBarState state;
    state.attributes.nAktiveAttribs = 2;
    state.attributes.nHotelBit = 0x100001;
    SSearchEnvironment env;
    // A fixed time instead of the clock keeps the input the same on every run. It is later than
    // the model's weights_switch of 1735689600.
    env.now = 1'800'000'000;
    env.strAgentParam = L"&agent=Sonne";
    // The environment holds only a pointer, so the model must outlive the loop.
    env.vaModel = &model;
    env.dPriceFactor = 1.1;
    CQuietHost host;
    for (auto _ : run) {
        // Built anew in each iteration, so its construction is part of the measured time; form,
        // state, environment and host are set up once and shared.
        CSearchParamsBuilder builder(form, state, env, host);
        benchmark::DoNotOptimize(builder.GetParams(0, 0, CString()));
    }
}
BENCHMARK(BM_GetParams);

// The same items as one concatenation of ready texts.
void BM_PlainConcatenation(benchmark::State& run)
{
    // The operator and weight lists are joined before the timed loop, which then only appends
    // them.
    std::wstring operators = L"&vacountry=0&veranstalter=";
    std::wstring weights = L"&vweights=";
    for (int index = 0; index < 40; ++index) {
        operators += (index == 0 ? L"" : L";") + (L"O" + std::to_wstring(100 + index));
        weights += L"5";
    }
    for (auto _ : run) {
        // Written out by hand to match FillForm and the environment, so a change there must be
        // repeated here. Two adults and a child of 8 give 25;25;8, for example.
        CString params = L"&personen=25;25;8;";
        params += L"&velmora=1";
        params += L"&agent=Sonne";
        params += L"&lcfilter=512;0";
        params += L"&shotel=Sonne+%26+Meer";
        params += L"&s_ort=Playa+de+Palma";
        params += L"&sterne=2;100";
        params += L"&verpflegung=2;100";
        params += L"&zimmer=6;100&zfilter=1048576";
        params += L"&familie_kinder=0;100&HotelBit=1";
        // The price 1500 divided by the factor 1.1 is 1363.6, rounded to 1364.
        params += L"&preis=8;100;1364";
        params += operators;
        params += weights;
        params += L"&abflughafen=MUC,FRA,DUS;100";
        params += L"&DLC=PMI;IBZ";
        params += L"&termin=1911686400;100&ruecktermin=1914192000;100";
        params += L"&dauer=6;100;7-14";
        benchmark::DoNotOptimize(params);
    }
}
BENCHMARK(BM_PlainConcatenation);

}  // namespace
