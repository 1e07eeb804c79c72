// Loading booking-view plug-ins: the real library from the build, a folder without it, a file
// that is no library, libraries that lack some exports, and libraries that end the process that
// loads them, which the probe refuses before this process loads them. A library that loads has every
// export it has bound and only the others null; one that does not load has none, and a reason
// in the log.
#include "shell/BookingViewPluginCache.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "shell/PluginProbe.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using EStatus = CBookingViewPluginCache::EStatus;

fs::path BuiltPlugins()
{
    return fs::path(VEL_BIN_DIR) / "plugins" / "BookingView";
}

std::string ApplicationLog(const vel::test::TempHome&)
{
    const fs::path log = KnownFolders::DataFolder() / "Application.log";
    return fs::exists(log) ? vel::test::ReadFileBytes(log) : std::string();
}

class BookingViewPluginCacheTest : public ::testing::Test
{
protected:
    void TearDown() override { CBookingViewPluginCache::Instance().UnloadAll(); }

    vel::test::TempHome m_home;
    CBookingViewPluginCache& m_cache = CBookingViewPluginCache::Instance();
};

TEST_F(BookingViewPluginCacheTest, BindsTheTenExportsOfTheBuiltPluginOnce)
{
    m_cache.SetFolder(BuiltPlugins());
    const CBookingViewPluginCache::SLoadResult first = m_cache.Load(L"Aerofolio");
    ASSERT_EQ(first.status, EStatus::Loaded) << first.reason;
    EXPECT_TRUE(first.missing.empty());
    const BookingViewExports& e = first.exports;
    for (const void* bound :
        {reinterpret_cast<const void*>(e.GetViewTitle), reinterpret_cast<const void*>(e.GetViewGUID),
            reinterpret_cast<const void*>(e.OpenViewIconHandle), reinterpret_cast<const void*>(e.CloseViewIconHandle),
            reinterpret_cast<const void*>(e.NewBookingView), reinterpret_cast<const void*>(e.SendPcidssViewCommand),
            reinterpret_cast<const void*>(e.GetViewHandle), reinterpret_cast<const void*>(e.SetViewActiv),
            reinterpret_cast<const void*>(e.EnableDebugMode), reinterpret_cast<const void*>(e.HandleKeyStrokes)})
        EXPECT_NE(bound, nullptr);
    EXPECT_TRUE(m_cache.IsLoaded(L"Aerofolio"));

    // The second request finds the library in the map, even after its folder changed.
    m_cache.SetFolder(m_home.Root() / "elsewhere");
    const CBookingViewPluginCache::SLoadResult second = m_cache.Load(L"Aerofolio");
    EXPECT_EQ(second.status, EStatus::Loaded);
    EXPECT_EQ(second.exports.SendPcidssViewCommand, e.SendPcidssViewCommand);
}

TEST_F(BookingViewPluginCacheTest, AMissingLibraryGivesNoExportsAndIsTriedAgain)
{
    const fs::path folder = m_home.Root() / "plugins";
    fs::create_directories(folder);
    m_cache.SetFolder(folder);
    const CBookingViewPluginCache::SLoadResult missing = m_cache.Load(L"Aerofolio");
    EXPECT_EQ(missing.status, EStatus::NotFound);
    EXPECT_TRUE(missing.exports.IsEmpty());
    EXPECT_FALSE(m_cache.IsLoaded(L"Aerofolio"));
    EXPECT_NE(ApplicationLog(m_home).find("Plug-in \"Aerofolio\" nicht gefunden"), std::string::npos);

    // Installed afterwards: the next request loads it.
    fs::copy_file(BuiltPlugins() / "Aerofolio.so", folder / "Aerofolio.so");
    EXPECT_EQ(m_cache.Load(L"Aerofolio").status, EStatus::Loaded);
}

TEST_F(BookingViewPluginCacheTest, AFileThatIsNoLibraryIsRefused)
{
    const fs::path folder = m_home.Root() / "plugins";
    fs::create_directories(folder);
    vel::test::WriteFileBytes(folder / "Text.so", "no library\n");
    m_cache.SetFolder(folder);
    const CBookingViewPluginCache::SLoadResult result = m_cache.Load(L"Text");
    EXPECT_EQ(result.status, EStatus::NotLoadable) << result.reason;
    EXPECT_TRUE(result.exports.IsEmpty());
    EXPECT_FALSE(m_cache.IsLoaded(L"Text"));
    const std::string log = ApplicationLog(m_home);
    EXPECT_NE(log.find("Plug-in \"Text\" nicht ladbar"), std::string::npos) << log;
}

// A missing export disables only what uses it: neither a missing GetViewGUID nor another view
// type keeps the host from the library's other exports.
TEST_F(BookingViewPluginCacheTest, AMissingExportLeavesTheOthersBound)
{
    const fs::path folder = m_home.Root() / "plugins";
    fs::create_directories(folder);
    for (const char* library : {"NoViewGuid.so", "OtherViewType.so"})
        fs::copy_file(fs::path(VEL_TEST_PLUGIN_DIR) / library, folder / library);
    // A real shared library of no plug-in at all: the program's transfer library.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&curl_version), &info), 0);
    fs::copy_file(info.dli_fname, folder / "Other.so");
    m_cache.SetFolder(folder);

    const std::vector<std::string> partialMissing = {
        "OpenViewIconHandle", "CloseViewIconHandle", "SetViewActiv", "HandleKeyStrokes"};
    std::vector<std::string> noGuidMissing = partialMissing;
    noGuidMissing.insert(noGuidMissing.begin(), "GetViewGUID");
    const struct
    {
        const wchar_t* name;
        std::vector<std::string> missing;
        bool commands;  // SendPcidssViewCommand bound
    } cases[] = {
        {L"NoViewGuid", noGuidMissing, true},
        {L"OtherViewType", partialMissing, true},
        {L"Other", std::vector<std::string>(std::begin(BookingView::ExportNames), std::end(BookingView::ExportNames)),
            false},
    };
    for (const auto& c : cases) {
        const CBookingViewPluginCache::SLoadResult result = m_cache.Load(c.name);
        EXPECT_EQ(result.status, EStatus::Loaded) << result.reason;
        EXPECT_EQ(result.missing, c.missing);
        EXPECT_TRUE(m_cache.IsLoaded(c.name));
        ASSERT_EQ(result.exports.SendPcidssViewCommand != nullptr, c.commands);
        if (c.commands) {
            const ViewCommand command{BookingView::OpenForm, nullptr, nullptr, nullptr, 0, 0, 0};
            EXPECT_EQ(result.exports.SendPcidssViewCommand(nullptr, &command), 42);
            EXPECT_NE(result.exports.NewBookingView, nullptr);
            EXPECT_EQ(result.exports.HandleKeyStrokes, nullptr);
        }
    }
    const std::string log = ApplicationLog(m_home);
    EXPECT_NE(log.find("Plug-in \"NoViewGuid\" geladen: "), std::string::npos) << log;
    EXPECT_NE(log.find("; fehlt: GetViewGUID"), std::string::npos) << log;
}

// A plug-in that aborts while it is loaded or crashes in GetViewGUID or NewBookingView ends only
// the probe: it is refused, never loaded here, and tried again (and refused again) next time.
TEST_F(BookingViewPluginCacheTest, APluginThatEndsTheProbeIsRefusedAndNeverLoaded)
{
    const fs::path folder = m_home.Root() / "plugins";
    fs::create_directories(folder);
    for (const char* library : {"AbortOnLoad.so", "CrashInGuid.so", "CrashInView.so"})
        fs::copy_file(fs::path(VEL_TEST_PLUGIN_DIR) / library, folder / library);
    m_cache.SetFolder(folder);
    const struct
    {
        const wchar_t* name;
        const char* death;
        bool needsDisplay;  // the probe makes the view only where the toolkit starts
    } cases[] = {
        {L"AbortOnLoad", "SIGABRT", false},
        {L"CrashInGuid", "SIGSEGV", false},
        {L"CrashInView", "SIGSEGV", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.name));
        if (c.needsDisplay && std::getenv("DISPLAY") == nullptr)
            continue;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const CBookingViewPluginCache::SLoadResult result = m_cache.Load(c.name);
            EXPECT_EQ(result.status, EStatus::NotLoadable);
            EXPECT_NE(result.reason.find(c.death), std::string::npos) << result.reason;
            EXPECT_TRUE(result.exports.IsEmpty());
            EXPECT_FALSE(m_cache.IsLoaded(c.name));
        }
        const std::string library = (folder / (WideToUtf8(c.name) + ".so")).string();
        EXPECT_EQ(dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded into this process";
        EXPECT_NE(ApplicationLog(m_home).find("Plug-in \"" + WideToUtf8(c.name) + "\" abgewiesen: the probe died"),
            std::string::npos);
    }
}

// Without the probe program the plug-in is loaded untried, and the log says so.
TEST_F(BookingViewPluginCacheTest, WithoutTheProbeThePluginLoadsUntried)
{
    m_cache.SetFolder(BuiltPlugins());
    m_cache.SetProbeProgram(m_home.Root() / "no-probe");
    const CBookingViewPluginCache::SLoadResult result = m_cache.Load(L"Aerofolio");
    m_cache.SetProbeProgram(CPluginProbe::DefaultProgram());
    EXPECT_EQ(result.status, EStatus::Loaded) << result.reason;
    EXPECT_NE(ApplicationLog(m_home).find("Plug-in \"Aerofolio\" ungeprüft: no probe program"), std::string::npos);
}

}  // namespace
