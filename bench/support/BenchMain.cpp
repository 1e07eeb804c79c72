// The main of every benchmark program. The benchmarks run the program's own code, which writes
// its log, profile and caches below the user's folders; here those folders are a private
// temporary home, removed when the program ends, so a benchmark never touches the user's own.
#include <benchmark/benchmark.h>

#include "support/TempHome.h"

namespace {

// Made first and, as a function-local static, removed only after the statics the benchmarks
// make later (shared fixtures, the application log), which may still write while the program
// ends.
vel::test::TempHome& PrivateHome()
{
    static vel::test::TempHome home;
    return home;
}

}  // namespace

int main(int argc, char** argv)
{
    PrivateHome();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
