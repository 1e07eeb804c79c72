#pragma once

// The ratio a benchmark with a goal prints: its time per iteration over its baseline's, both
// measured in the same run (the machine's load changes between runs, so a ratio of two runs
// means little). A baseline case keeps its time under a key; a later case of the same run
// reports the counter "x_<baseline>" over it. A case run without its baseline (a filter that
// leaves the baseline out) prints no ratio rather than a stale one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace vel::bench {

// Wall-clock time of one call of a benchmark function, from its construction (after the
// fixture is made) to the question, divided by the iterations that ran.
class CCaseClock
{
public:
    explicit CCaseClock(const benchmark::State& state)
        : m_state(state)
        , m_started(std::chrono::steady_clock::now())
    { }

    // Seconds per iteration so far; 0 when none ran.
    double PerIteration() const
    {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - m_started;
        return m_state.iterations() == 0 ? 0.0 : spent.count() / static_cast<double>(m_state.iterations());
    }

private:
    const benchmark::State& m_state;
    std::chrono::steady_clock::time_point m_started;
};

inline std::map<std::string, double>& BaselineSeconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

// `key` names the baseline with its arguments, e.g. "comments_load/10".
inline void KeepBaseline(const CCaseClock& clock, const std::string& key)
{
    if (const double seconds = clock.PerIteration(); seconds > 0)
        BaselineSeconds()[key] = seconds;
}

// Prints `counter` (e.g. "x_baseline"): this case's time per iteration over the baseline's.
inline void ReportOverBaseline(
    benchmark::State& state, const CCaseClock& clock, const std::string& key, const std::string& counter)
{
    const auto baseline = BaselineSeconds().find(key);
    const double seconds = clock.PerIteration();
    if (baseline != BaselineSeconds().end() && seconds > 0)
        state.counters[counter] = seconds / baseline->second;
}

// For goals in bytes per second ("at least a third of the baseline's speed"): the baseline's
// bytes per second, and a later case's share of it as `counter` (1.0 = as fast).
inline void KeepBaselineSpeed(const CCaseClock& clock, const std::string& key, double bytesPerIteration)
{
    if (const double seconds = clock.PerIteration(); seconds > 0)
        BaselineSeconds()["speed:" + key] = bytesPerIteration / seconds;
}

inline void ReportShareOfBaselineSpeed(benchmark::State& state, const CCaseClock& clock, const std::string& key,
    double bytesPerIteration, const std::string& counter)
{
    const auto baseline = BaselineSeconds().find("speed:" + key);
    const double seconds = clock.PerIteration();
    if (baseline != BaselineSeconds().end() && seconds > 0)
        state.counters[counter] = bytesPerIteration / seconds / baseline->second;
}

// The key of a baseline for the state's first argument.
inline std::string KeyWithArgument(const std::string& name, const benchmark::State& state)
{
    return name + "/" + std::to_string(state.range(0));
}

}  // namespace vel::bench
