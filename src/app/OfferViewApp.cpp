/*
 * Forwards the application's static logging calls to the one CApplicationLog instance, so callers
 * need no application object.
 */
#include "app/OfferViewApp.h"

#include <cerrno>
#include <optional>

#include "app/ApplicationLog.h"

bool COfferViewApp::WriteLog(const CString& text, bool sizeCheck, bool withSystemError)
{
    const int lastError = errno;
    CApplicationLog& log = CApplicationLog::Instance();
    // The text and withSystemError are ignored on this path.
    if (sizeCheck)
        return log.CheckSize();
    // An errno of 0 is still passed on as a value; only withSystemError being false passes none.
    return log.Write(text, withSystemError ? std::optional<int>(lastError) : std::nullopt);
}

bool COfferViewApp::WriteLogWithError(const CString& text, int errorNumber)
{
    return CApplicationLog::Instance().Write(text, errorNumber);
}

void COfferViewApp::WriteDetailLog(const CString& fileName, const CString& text, bool truncate, bool force)
{
    CApplicationLog::Instance().WriteDetail(fileName, text, truncate, force);
}

BOOL COfferViewApp::WriteDebugLog(const CString& /*fileName*/, const CString& /*text*/, BOOL /*flag*/)
{
    return TRUE;
}
