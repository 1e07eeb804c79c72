#pragma once

// The two reservation clients that take the record over automation: the Amadeus Selling Platform
// (export types 3 and 10) and CETS (13 and 27). Each writes its steps to the application log,
// tells the agent what failed, and returns true only when the client took the record.

#include <optional>
#include <string>

#include "export/AutomationClient.h"
#include "export/ExportFeedback.h"
#include "platform/CString.h"

struct SSellingPlatformExport
{
    int exportType = 3;
    CString record;
    CString accessKey;                        // from the deployment settings; never logged
    CString tracker1;                         // screen code: marker 2
    CString tracker2;                         // origin code: marker 1
    std::optional<CString> installedVersion;  // the Selling Platform's version text, when it can be read
};

struct SCetsExport
{
    CString record;
    bool debug = false;  // send only the first offer, marked as a test
};

class CAutomationExports
{
public:
    enum class EVersion
    {
        Unknown,  // no version, or none that reads as "<major>.<minor><letter><build>"
        Outdated,
        Current,
    };
    // Compares the installed version with 7.2 build 120 as a whole: 8.0A200 is current.
    static EVersion CheckSellingPlatformVersion(const std::optional<CString>& version);

    static bool ExportToSellingPlatform(
        IAutomationClient& client, const SSellingPlatformExport& input, IExportFeedback& feedback);
    static bool ExportToCets(IAutomationClient& client, const SCetsExport& input, IExportFeedback& feedback);

    // The text CETS gets in debug mode: up to the first "</OFFER>", the first Lang="DE" marked
    // as a test. Without "</OFFER>" the whole record.
    static CString CetsDebugText(const CString& record);
};
