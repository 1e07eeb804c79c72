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

// GETs of one URL with the given extra header line on one easy handle kept alive.
class CBareGetter
{
public:
    CBareGetter(const std::string& url, const std::string& headerLine)
        : m_headers(curl_slist_append(nullptr, headerLine.c_str()))
        , m_easy(curl_easy_init())
        , m_url(url)
    {
        curl_easy_setopt(m_easy, CURLOPT_URL, m_url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CollectBody);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_body);
    }
    ~CBareGetter()
    {
        curl_easy_cleanup(m_easy);
        curl_slist_free_all(m_headers);
    }
    CBareGetter(const CBareGetter&) = delete;
    CBareGetter& operator=(const CBareGetter&) = delete;

    // One GET; false when it failed or its status was not 200.
    bool Get()
    {
        m_body.clear();
        long status = 0;
        const bool answered = curl_easy_perform(m_easy) == CURLE_OK &&
            curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
        benchmark::DoNotOptimize(m_body.data());
        return answered;
    }

private:
    curl_slist* m_headers;
    CURL* m_easy;
    std::string m_url;
    std::string m_body;
};

// Milliseconds per GET over the state's iterations; 0 when none ran. A failed GET or a status
// other than 200 skips the benchmark with an error.
inline double RunBareGets(benchmark::State& state, const std::string& url, const std::string& headerLine)
{
    CBareGetter getter(url, headerLine);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!getter.Get()) {
            state.SkipWithError("the bare GET failed");
            break;
        }
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return state.iterations() == 0 ? 0.0 : spent.count() / static_cast<double>(state.iterations());
}

}  // namespace vel::bench
