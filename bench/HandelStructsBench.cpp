// HandelStructs on the test server's full reference data: cold (every section comes with the
// answer and is written to its cache file) and warm (the versions are current, so the sections
// are read back from the cache files).
#include "application/OfferViewApp.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/StructSection.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "server/InventoryEndpoints.h"
#include "server/TestServer.h"

namespace fs = std::filesystem;

namespace {

// The profile, in the private home that every benchmark program runs in.
class BenchProfile
{
public:
    BenchProfile()
    {
        const char* configHome = std::getenv("XDG_CONFIG_HOME");
        if (configHome == nullptr)
            throw std::runtime_error("XDG_CONFIG_HOME is not set");
        const fs::path folder = configHome;
        fs::create_directories(folder);
        CProfile::OpenFile(folder / "bench-profile.sqlite");
    }
    ~BenchProfile() { CProfile::Close(); }
    BenchProfile(const BenchProfile&) = delete;
    BenchProfile& operator=(const BenchProfile&) = delete;
};

class Fixture
{
public:
    Fixture()
        : m_inventory(m_server)
    {
        m_app.MutableAgent().m_strAgencyName = L"BENCH";
    }

    // The answer the server gives to a client that holds `versions` (empty: none).
    std::wstring Answer(bool withCurrentVersions) const
    {
        httplib::Request request;
        request.params.emplace("SID", "bench");
        for (int kind = 0; kind < CInventoryData::kSectionCount; ++kind) {
            const std::string version =
                withCurrentVersions && !StructSections::IsAlwaysSent(kind) ? m_inventory.Version(kind) : "NULL";
            request.params.emplace(CInventoryData::VersionParameter(kind), version);
        }
        return Utf8ToWide(m_inventory.BuildAnswer(request));
    }

    void ForgetVersions()
    {
        for (const STRUCT_SECTION& section : StructSections::Table())
            CProfile::Instance().WriteString(StructSections::ProfileSection,
                StructSections::FormatKey(section, m_app.Agent().m_strAgencyName), L"NULL");
    }

    COfferViewApp& App() { return m_app; }

private:
    BenchProfile m_profile;
    CTestServer m_server;
    CInventoryData m_inventory;
    COfferViewApp m_app;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_HandelStructsCold(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const std::wstring answer = fixture.Answer(false);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.ForgetVersions();
        state.ResumeTiming();
        benchmark::DoNotOptimize(fixture.App().HandelStructs(answer));
    }
    // Bytes of the answer as the server sends it (UTF-8), not its wide characters.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * WideToUtf8(answer).size()));
}
BENCHMARK(BM_HandelStructsCold)->Unit(benchmark::kMillisecond);

void BM_HandelStructsWarm(benchmark::State& state)
{
    Fixture& fixture = Shared();
    fixture.ForgetVersions();
    fixture.App().HandelStructs(fixture.Answer(false));  // fills the caches
    const std::wstring answer = fixture.Answer(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.App().HandelStructs(answer));
}
BENCHMARK(BM_HandelStructsWarm)->Unit(benchmark::kMillisecond);

}  // namespace
