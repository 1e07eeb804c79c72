/*
 * Hands a booking record to one of two reservation clients through automation calls and reports
 * progress to an IExportFeedback, with Log for the trace and Tell for messages identified by a
 * string id. Both exports follow the same path: check that automation is available, create the
 * server, make the calls, release the client, and return whether the record was delivered. A call
 * that raises ends the delivery. Once Create has succeeded, the steps' outcome is held in a
 * variable so that Release runs on success and failure alike.
 */
#include "export/AutomationExports.h"

#include <boost/regex.hpp>

#include <tuple>

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "export/ApplAccessDriver.h"
#include "export/ExportMessageText.h"
#include "export/ExportType.h"

namespace {

constexpr const wchar_t* kSellingPlatformProgId = L"Spice.ApplAccess";
constexpr const wchar_t* kCetsClassId = L"{C928A8DC-74DE-43c9-930B-AA2769A7AEED}";

// The trace gets every detail of the exception, while Tell receives only its description.
void LogException(IExportFeedback& feedback, const wchar_t* prefix, const SAutomationResult& result)
{
    CString line;
    line.Format(L"%s_com_error Source: '%s', Description: '%s', Code: %08lx, Msg: '%s'", prefix, result.source.c_str(),
        result.description.c_str(), static_cast<unsigned long>(result.code), result.message.c_str());
    feedback.Log(line);
    feedback.Tell(IDS_EXPORT_AUTOMATION_FAILED, CString(result.description.c_str()));
}

// Asks the server for its last error, so it has to run directly after the step that failed, before
// another call can replace that error. `step` only names the place in the trace.
void LogSellingPlatformError(CApplAccessDriver& driver, IExportFeedback& feedback, const wchar_t* step)
{
    const SAutomationResult error = driver.GetErrorInfo();
    CString line;
    line.Format(
        L"AmaSell Error #%u: %s (%s).", static_cast<unsigned>(error.numberValue), error.textValue.c_str(), step);
    feedback.Log(line);
}

// The Selling Platform's steps after the dispatch exists; false with the client released by
// the caller.
bool RunSellingPlatform(CApplAccessDriver& driver, const SSellingPlatformExport& input, IExportFeedback& feedback)
{
    constexpr const wchar_t* kPrefix = L"AMASELL_EXPORT: ";
    // Reports the exception as well as testing for it, so callers need only return false.
    auto raised = [&](const SAutomationResult& result) {
        if (result.raised)
            LogException(feedback, kPrefix, result);
        return result.raised;
    };
    feedback.Log(L"AMASELL_EXPORT: CheckAccessKey");
    const SAutomationResult key = driver.CheckAccessKey(input.accessKey.Std());
    if (raised(key))
        return false;
    // A refused key comes back as a normal result with a false value, not as an exception, and
    // therefore needs its own test and message.
    if (!key.boolValue) {
        LogSellingPlatformError(driver, feedback, L"CheckAccessKey");
        feedback.Tell(IDS_EXPORT_ACCESS_KEY_REFUSED, {});
        return false;
    }
    feedback.Log(L"AMASELL_EXPORT: ShowArea");
    const SAutomationResult area = driver.ShowArea(L"start");
    if (raised(area))
        return false;
    // A refused ShowArea is only logged and the run goes on; just an exception stops it here.
    // LoadService below is stricter, and a false value ends the export.
    if (!area.boolValue)
        LogSellingPlatformError(driver, feedback, L"ShowArea");
    feedback.Log(L"AMASELL_EXPORT: LoadService");
    const SAutomationResult service = driver.LoadService(L"TOMA");
    if (raised(service))
        return false;
    if (!service.boolValue) {
        LogSellingPlatformError(driver, feedback, L"LoadService");
        feedback.Tell(IDS_EXPORT_SELLING_PLATFORM_START_FAILED, {});
        return false;
    }
    // An outdated client is reported and given two markers, but the record is still sent. Only an
    // exception stops the run in this block, and an Unknown version skips it.
    if (CAutomationExports::CheckSellingPlatformVersion(input.installedVersion) ==
        CAutomationExports::EVersion::Outdated) {
        feedback.Tell(IDS_EXPORT_SELLING_PLATFORM_OUTDATED, {});
        feedback.Log(L"AMASELL_EXPORT: Version Mismatch!");
        feedback.Log(L"AMASELL_EXPORT: SetVRMarker1");
        const SAutomationResult marker1 = driver.SetVRMarker1(input.tracker2.Std());
        if (raised(marker1))
            return false;
        if (!marker1.boolValue)
            LogSellingPlatformError(driver, feedback, L"SetVRMarker1");
        feedback.Log(L"AMASELL_EXPORT: SetVRMarker2");
        const SAutomationResult marker2 = driver.SetVRMarker2(input.tracker1.Std());
        if (raised(marker2))
            return false;
        if (!marker2.boolValue)
            LogSellingPlatformError(driver, feedback, L"SetVRMarker2");
    }
    // The export type chooses the call. PutXmlData must return true for the record to count as
    // delivered.
    if (input.exportType == exporttype::kSellingPlatform) {
        feedback.Log(L"AMASELL_EXPORT: PutXmlData");
        const SAutomationResult put = driver.PutXmlData(input.record.Std());
        if (raised(put))
            return false;
        if (!put.boolValue) {
            LogSellingPlatformError(driver, feedback, L"PutXmlData");
            feedback.Tell(IDS_EXPORT_SELLING_PLATFORM_DATA_FAILED, {});
            return false;
        }
    } else {
        feedback.Log(L"AMASELL_EXPORT: ExchangeXmlData");
        // Here only an exception counts as failure: the returned value is not looked at, and the
        // server's last error goes to the trace after each exchange that did not raise.
        if (raised(driver.ExchangeXmlData(input.record.Std())))
            return false;
        LogSellingPlatformError(driver, feedback, L"ExchangeXmlData");
    }
    return true;
}

}  // namespace

// Searches the text for a version such as "7.2A119" and compares its three numbers in order with
// 7, 2, 120. That example is Outdated because 119 is below 120, while "7.10A" is Current because
// 10 is above 2. The letter must be there but does not count, and a missing or unreadable version
// is Unknown.
CAutomationExports::EVersion CAutomationExports::CheckSellingPlatformVersion(const std::optional<CString>& version)
{
    if (!version)
        return EVersion::Unknown;
    static const boost::wregex pattern(L"(\\d{1,2})[.]{1}(\\d{1,2})[A-Z]{1}(\\d*)");
    boost::wsmatch match;
    const std::wstring text = version->Std();
    // Boost can throw while matching, for instance when a search grows too complex; that too
    // counts as Unknown and does not stop the export.
    try {
        if (!boost::regex_search(text, match, pattern))
            return EVersion::Unknown;
    } catch (const std::exception&) {
        return EVersion::Unknown;
    }
    auto number = [&](int group) {
        const std::wstring digits = match[group].str();
        // The last group may be empty and then counts as 0. More than nine digits could overflow
        // std::stoi, so such a number is replaced by the largest nine-digit one, which still
        // compares as newer.
        return digits.empty() || digits.size() > 9 ? (digits.empty() ? 0 : 999999999) : std::stoi(digits);
    };
    const auto installed = std::make_tuple(number(1), number(2), number(3));
    return installed < std::make_tuple(7, 2, 120) ? EVersion::Outdated : EVersion::Current;
}

bool CAutomationExports::ExportToSellingPlatform(
    IAutomationClient& client, const SSellingPlatformExport& input, IExportFeedback& feedback)
{
    feedback.Log(L"AMASELL_EXPORT: Start");
    if (!client.IsAvailable()) {
        feedback.Log(L"AMASELL_EXPORT: no automation server on this computer");
        feedback.Tell(IDS_EXPORT_CLIENT_UNAVAILABLE, CExportMessageText::TargetName(input.exportType));
        return false;
    }
    feedback.Log(L"AMASELL_EXPORT: CreateDispatch");
    if (!client.Create(kSellingPlatformProgId)) {
        feedback.Log(L"AmaSell Error: the automation server could not be started (CreateDispatch).");
        feedback.Tell(IDS_EXPORT_SELLING_PLATFORM_UNAVAILABLE, {});
        return false;
    }
    CApplAccessDriver driver(client);
    // The result is kept instead of returned at once, because the client must be released first on
    // either outcome.
    const bool delivered = RunSellingPlatform(driver, input, feedback);
    feedback.Log(L"AMASELL_EXPORT: ReleaseDispatch");
    client.Release();
    feedback.Log(delivered ? L"AMASELL_EXPORT: DONE" : L"AMASELL_EXPORT: FAILED");
    return delivered;
}

// Cuts the record behind the first "</OFFER>" and adds a test mode to the first Lang="DE" before
// it: <OFFER Lang="DE">x</OFFER>yz becomes <OFFER Lang="DE" Mode="Test">x</OFFER>. A record
// without that closing tag is returned unchanged.
CString CAutomationExports::CetsDebugText(const CString& record)
{
    constexpr const wchar_t* kEnd = L"</OFFER>";
    const int end = record.Find(kEnd);
    if (end < 0)
        return record;
    CString text = record.Left(end + static_cast<int>(std::wcslen(kEnd)));
    const int lang = text.Find(L"Lang=\"DE\"");
    // The 9 is the length of Lang="DE", so the text resumes right behind it; both numbers change
    // together with that literal.
    if (lang >= 0)
        text = text.Left(lang) + L"Lang=\"DE\" Mode=\"Test\"" + text.Mid(lang + 9);
    return text;
}

bool CAutomationExports::ExportToCets(IAutomationClient& client, const SCetsExport& input, IExportFeedback& feedback)
{
    constexpr const wchar_t* kPrefix = L"CETS_EXPORT: ";
    if (!client.IsAvailable()) {
        // Only the trace tells: an agency without CETS simply has no such client.
        feedback.Log(LoadAppText(IDS_EXPORT_NO_CETS));
        return false;
    }
    feedback.Log(L"CETS_EXPORT: Start CoGetClassObject");
    if (!client.Create(kCetsClassId)) {
        feedback.Log(L"COM Net dat Cets");
        feedback.Tell(IDS_EXPORT_AUTOMATION_FAILED, L"CoGetClassObject");
        return false;
    }
    feedback.Log(L"CETS_EXPORT: AttacheDispatch");
    feedback.Log(L"CETS_EXPORT: Resolve AttacheSession");
    // The id is looked up by name at run time, unlike the Selling Platform's fixed numbers, and a
    // failed lookup still passes through Release below.
    const std::optional<int> attach = client.DispatchIdOf(L"AttachSession");
    bool delivered = false;
    if (!attach) {
        feedback.Tell(IDS_EXPORT_AUTOMATION_FAILED, L"GetIDsOfNames");
    } else {
        feedback.Log(L"CETS_EXPORT: Call AttacheSession");
        const CString text = input.debug ? CetsDebugText(input.record) : input.record;
        const SAutomationResult answer = client.Invoke(*attach, {L"P", text.Std()});
        if (answer.raised) {
            LogException(feedback, kPrefix, answer);
        } else {
            // The answer's text is only logged; delivery means that the call did not raise.
            if (!answer.textValue.empty())
                feedback.Log(L"Antwort Cets: " + CString(answer.textValue.c_str()));
            feedback.Log(L"CETS_EXPORT: DONE");
            delivered = true;
        }
    }
    client.Release();
    return delivered;
}
