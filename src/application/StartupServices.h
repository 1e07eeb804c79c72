#pragma once

// The start-up services of the application object that need no application state: the company
// whose profile the program uses, the control file that tells the Amadeus Selling Platform the
// program's version, and the address of the service-status page.

#include <filesystem>

#include "platform/CString.h"

class CStartupServices
{
public:
    enum class ControlFileResult
    {
        Written,
        NoAmadeusFolder,  // the Selling Platform is not installed: nothing is written
        Failed
    };

    // "Korvell AG" when that company already keeps user sections in its profile, else
    // "Korvell GmbH".
    static CString ChooseCompany();

    // The control file in the Selling Platform's configuration folder below the user's
    // application-data folder ($XDG_DATA_HOME/Amadeus/Sell/Config/DeCommon/version.vr, where a
    // Linux installation of it would keep its configuration): U+FEFF, the version and a note,
    // UTF-16LE. The folders are never created.
    static std::filesystem::path AmadeusControlFile(const std::filesystem::path& applicationDataFolder);
    static ControlFileResult WriteAmadeusControlFile(const std::filesystem::path& file, const CString& version);

    // "<base>/?app=VR1&version=..&lang=..[&ep=..][&agent=..]", every value percent-encoded.
    static CString BuildStatusPageUrl(const CString& base, const CString& version, const CString& languageCode,
        const CString& entry, const CString& agency);
};
