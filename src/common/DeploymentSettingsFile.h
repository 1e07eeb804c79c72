#pragma once

// The deployment's own values for the settings that have none built in: the car-rental partner
// and the terminal booking mask's gateway. A deployment writes them into "deployment.ini" of the
// configuration folder ($XDG_CONFIG_HOME/Velmora/); the program reads it once at start-up,
// before the first request. Without the file the built-in values stay.
//
// One "key=value" per line; key and value are trimmed, blank lines and lines starting with "#"
// or ";" are skipped, the last line of a key wins (the repeatable ones add a row each):
//
//   car_rental_host=<host>                 the partner's host (plain HTTP)
//   car_rental_port=<1..65535>
//   car_rental_customer=<customer number>  repeatable: customers whose menus offer car rental
//   car_rental_account=<customer number>,<agent ref>,<password>   repeatable; the password is
//                                          the rest of the line and may hold ","
//   mask_gateway_path=</path>              the gateway's path on the program's server
//   mask_gateway_user=<user>
//   mask_gateway_password=<password>
//
// A line that cannot be used is skipped and named in a problem (its number and why, never its
// value: it may hold a password; an unknown key is named escaped, since it is the file's text);
// the other lines still count. The log names at most 20 problems and then how many more there are.
//
// The file is read like the other settings files (common/IniReaders.h): only a regular file of
// at most 64 KB. Anything else (a FIFO, a device, a folder, a larger file) is not read and is one
// problem without a line number; the built-in values stay.

#include <filesystem>
#include <vector>

#include "common/DeploymentSettings.h"
#include "platform/CString.h"

class CDeploymentSettingsFile
{
public:
    static constexpr const wchar_t* kFileName = L"deployment.ini";

    struct SProblem
    {
        int line = 0;  // 1-based
        CString reason;
    };

    struct SReading
    {
        bool found = false;         // the file exists (and could be opened)
        std::vector<CString> keys;  // the keys taken, in file order, for the log
        std::vector<SProblem> problems;
    };

    // "$XDG_CONFIG_HOME/Velmora/deployment.ini"; empty when there is no home folder.
    static std::filesystem::path DefaultPath();

    // Applies the lines to `settings`.
    static SReading Apply(const std::vector<CString>& lines, SDeploymentSettings& settings);
    // Reads and applies the file; a missing or refused file changes nothing.
    static SReading Read(const std::filesystem::path& file, SDeploymentSettings& settings);
    // The log lines of a reading: the file and its keys, then one line per problem.
    static std::vector<CString> LogLines(const std::filesystem::path& file, const SReading& reading);

private:
    static bool ApplyLine(const CString& key, const CString& value, SDeploymentSettings& settings, CString& reason);
};
