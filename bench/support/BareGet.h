#pragma once

// The baseline of the benchmarks that time a request of the program: libcurl GETs of one URL with
// the given extra header line on one easy handle kept alive, one per benchmark iteration.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <string>

namespace vel::bench {

inline size_t CollectBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// Milliseconds per GET over the state's iterations; 0 when none ran. A failed GET or a status
// other than 200 skips the benchmark with an error.
inline double RunBareGets(benchmark::State& state, const std::string& url, const std::string& headerLine)
{
    curl_slist* headers = curl_slist_append(nullptr, headerLine.c_str());
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body.clear();
        long status = 0;
        if (curl_easy_perform(easy) != CURLE_OK ||
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
            state.SkipWithError("the bare GET failed");
            break;
        }
        benchmark::DoNotOptimize(body.data());
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return state.iterations() == 0 ? 0.0 : spent.count() / static_cast<double>(state.iterations());
}

}  // namespace vel::bench
