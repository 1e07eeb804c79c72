// 100,000 JSON path look-ups on a login answer, with the paths and getters the session
// context reads it with.
#include "net/JsonPath.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Inner loop length of both benchmarks below. It also multiplies the iteration count in
// SetItemsProcessed, so the reported items per second are single look-ups rather than passes of
// 100,000.
constexpr int kLookups = 100000;

// The path is joined at compile time from VEL_SOURCE_DIR, so the program finds the answer from any
// working directory. A file that can't be opened is not checked separately: the parse of the empty
// stream fails instead, and the caller gets a null value.
Json::Value LoginAnswer()
{
    std::ifstream file(VEL_SOURCE_DIR "/tests/data/login/login-answer.json");
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    if (!Json::parseFromStream(builder, file, &root, &errors)) {
        // A failed parse can leave part of the document in root. Resetting it to null makes the
        // failure visible to a caller that tests isObject().
        root = Json::Value();
    }
    return root;
}

// One look-up of the login sequence, chosen by number, so that a run mixes them all.
std::size_t LookUp(const Json::Value& answer, int which)
{
    // Twelve kinds, with remainder 11 falling to default. A pass of 100,000 makes 8,333 full
    // rounds and then kinds 0 to 3 once more, so the mix is the same in every pass.
    switch (which % 12) {
    case 0:
        return JsonPathWStringStrict(answer, ".user.name").size();
    case 1:
        return JsonPathUIntStrict(answer, ".user.id");
    case 2:
        return JsonPathWStringStrict(answer, ".agency.name").size();
    case 3:
        return JsonPathUIntStrict(answer, ".kid");
    case 4:
        return static_cast<std::size_t>(JsonPathDoubleStrict(answer, ".exchange_ratio"));
    case 5:
        return JsonPathUIntStrict(answer, ".features[%]", which & 1);
    case 6:
        return JsonPathWStringStrict(answer, ".session.id").size();
    case 7:
        return static_cast<std::size_t>(JsonPathIntStrict(answer, ".map_type"));
    case 8:
        return JsonPathUInt(answer, 0, ".spectrane_users[%].id", which % 3);
    case 9:
        // 12 and 5 share no factor, so the index changes from round to round: which = 9, 21, 33,
        // 45, 57 gives 4, 1, 3, 0, 2.
        return JsonPathWString(answer, L"", ".mask_touroperators[%]", which % 5).size();
    case 10:
        return JsonPathUIntStrict(answer, ".start_popup.size[%]", which & 1);
    default:
        return JsonPathIsNullOr(answer, true, ".start_popup") ? 1 : 0;
    }
}

void BM_JsonPathLoginLookups(benchmark::State& state)
{
    const Json::Value answer = LoginAnswer();
    if (!answer.isObject()) {
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return.
        state.SkipWithError("login answer not found");
        return;
    }
    for (auto _ : state) {
        // Every result goes into the sum, and the sum into DoNotOptimize, so the compiler can't
        // drop a look-up as unused.
        std::size_t sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            sum += LookUp(answer, i);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLookups);
}
BENCHMARK(BM_JsonPathLoginLookups)->Unit(benchmark::kMillisecond);

// The walk alone, with the path compiled once.
void BM_JsonPathResolveCompiled(benchmark::State& state)
{
    const Json::Value answer = LoginAnswer();
    // Built before the timed loop, so the iterations pay for Resolve and the conversion only.
    const JsonPath path(".start_popup.size[%]", 1);
    for (auto _ : state) {
        unsigned sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            sum += path.Resolve(answer).asUInt();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLookups);
}
BENCHMARK(BM_JsonPathResolveCompiled)->Unit(benchmark::kMillisecond);

}  // namespace
