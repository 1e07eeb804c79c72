// Loading booking-view plug-ins: the real library from the build, a folder without it, a file
// that is no library, and a library of another interface. Each ends with the exports bound or
// with none of them, and a reason in the log.
#include "shell/BookingViewPluginCache.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/KnownFolders.h"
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

TEST_F(BookingViewPluginCacheTest, RefusesWhatIsNoPluginOfThisInterface)
{
    const fs::path folder = m_home.Root() / "plugins";
    fs::create_directories(folder);
    vel::test::WriteFileBytes(folder / "Text.so", "no library\n");
    // A real shared library without the plug-in's view type: the transfer library of the program.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&curl_version), &info), 0);
    fs::copy_file(info.dli_fname, folder / "Other.so");
    m_cache.SetFolder(folder);

    const struct
    {
        const wchar_t* name;
        EStatus status;
    } cases[] = {{L"Text", EStatus::NotLoadable}, {L"Other", EStatus::Incompatible}};
    for (const auto& c : cases) {
        const CBookingViewPluginCache::SLoadResult result = m_cache.Load(c.name);
        EXPECT_EQ(result.status, c.status) << result.reason;
        EXPECT_TRUE(result.exports.IsEmpty());
        EXPECT_FALSE(m_cache.IsLoaded(c.name));
    }
    const std::string log = ApplicationLog(m_home);
    EXPECT_NE(log.find("Plug-in \"Text\" nicht ladbar"), std::string::npos) << log;
    EXPECT_NE(log.find("Plug-in \"Other\" abgelehnt: no GetViewGUID"), std::string::npos) << log;
}

}  // namespace
