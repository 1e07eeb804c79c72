#pragma once

// The CRS log: with "log_crs_export=1" in vr.ini every export's request and reply are appended
// to "CRS_LOG_<target>.log" in the data folder (the target's name with every character that is
// no letter or digit made "_"). The session id of the request never reaches the file.

#include <ctime>
#include <filesystem>

#include "platform/CString.h"

class CCrsExportLog
{
public:
    // "CRS_LOG_Merlin_Office.log" …
    static CString FileName(int exportType);
    // One entry: request (through the log's redactor, MaskSecretsForLog), response, CR LF line
    // ends, the time as "%Y-%m-%d_%H-%M-%S".
    static std::string Entry(const CString& request, const CString& response, const std::tm& localTime);
    // Appends one entry to the type's file in `folder`; false when it cannot be written.
    static bool Append(const std::filesystem::path& folder, int exportType, const CString& request,
        const CString& response, const std::tm& localTime);
};
