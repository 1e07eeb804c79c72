// What velmain writes to the application log at its start for support: the system and the
// libraries it runs on, the active ini files, and the first run of the browser-data cleaner.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"

using namespace std::chrono_literals;

TEST(StartupDiagnostics, VelmainLogsSystemLibrariesIniFilesAndTheCleanersRun)
{
    vel::test::TempHome home;
    vel::test::TestServerProcess server;
    server.Start();
    vel::test::WriteKlurls(home.DataHome(), server.Port());

    vel::test::ChildProcess velmain = vel::test::StartVelmain(home);
    ASSERT_TRUE(vel::test::WaitForLog(home, "Velmora: 5.5.9.1937\n", 30s))
        << vel::test::ReadWholeFile(vel::test::ApplicationLog(home));
    // A fresh home: WebKit keeps nothing yet.
    ASSERT_TRUE(vel::test::WaitForLog(home, "NOTICE: The Cache is complete empty. ClearIECacheFromKLPages()", 30s))
        << vel::test::ReadWholeFile(vel::test::ApplicationLog(home));

    const std::string log = vel::test::ReadWholeFile(vel::test::ApplicationLog(home));
    EXPECT_NE(log.find("Aktive Ini-Dateien:"), std::string::npos) << log;
    EXPECT_NE(log.find("to_backend_base=http://127.0.0.1:" + std::to_string(server.Port())), std::string::npos)
        << "the klurls.ini line belongs to the ini report\n"
        << log;
    std::string libraries = "\nBetriebssystem: [^\n]+, Kernel [^\n]+\nDLLs:\n";
    for (const char* name : {"wxWidgets", "GTK", "WebKitGTK", "libsoup", "libcurl", "OpenSSL", "SQLite", "JsonCpp",
             "libsecret", "liblzma", "glibc"})
        libraries += "\t" + std::string(name) + " +\\[[^\n]+\\]\n";
    libraries += "Velmora: 5\\.5\\.9\\.1937\n";
    EXPECT_TRUE(std::regex_search(log, std::regex(libraries))) << log;
}

// The deployment file a set-up wrote before the start reaches the program: the log names the
// keys it took and the line it skipped, and none of its values.
TEST(StartupDiagnostics, VelmainTakesTheDeploymentFileWrittenBeforeItsStart)
{
    vel::test::TempHome home;
    vel::test::TestServerProcess server;
    server.Start();
    vel::test::WriteKlurls(home.DataHome(), server.Port());
    const std::filesystem::path file = home.ConfigHome() / "Velmora" / "deployment.ini";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "car_rental_host=127.0.0.1\ncar_rental_port=" << server.CarRentalPort()
                        << "\ncar_rental_account=556677,40711,k7w2&q9=\ncar_rental_port=none\n"
                        << "mask_gateway_user=velmora-mask\nmask_gateway_password=gateway-test-secret\n";

    vel::test::ChildProcess velmain = vel::test::StartVelmain(home);
    ASSERT_TRUE(vel::test::WaitForLog(home,
        "Deployment settings from " + file.string() +
            ": car_rental_host, car_rental_port, car_rental_account, mask_gateway_user, mask_gateway_password\n",
        30s))
        << vel::test::ReadWholeFile(vel::test::ApplicationLog(home));
    ASSERT_TRUE(vel::test::WaitForLog(
        home, "Deployment settings: line 4 of " + file.string() + " skipped: not a port from 1 to 65535\n", 30s));
    ASSERT_TRUE(vel::test::WaitForLog(home, "Velmora: 5.5.9.1937\n", 30s));
    const std::string log = vel::test::ReadWholeFile(vel::test::ApplicationLog(home));
    for (const char* secret : {"k7w2", "gateway-test-secret", "40711"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}
