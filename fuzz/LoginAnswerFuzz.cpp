// The login answer's JSON through the readers that take it apart: the session context, the
// start popup and the update decision with the update text it makes. Only the JSON path
// errors may leave the context's parse; the query parameters it builds carry no raw
// separator; the popup's level stays in its range and only an object announces one; and an
// update order is well-formed and never fetches the program while the update is blocked or a
// fetched one waits.
//   ./build-fuzz/bin/fuzz_LoginAnswerFuzz -max_total_time=60

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "FuzzHome.h"
#include "common/SwitchBits.h"
#include "net/SessionContext.h"
#include "net/UpdateDecision.h"
#include "net/UpdateInfo.h"
#include "net/JsonText.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool ParseJson(const std::string& text, Json::Value& root)
{
    std::string errors;
    return ParseJsonText(text, root, errors);
}

// The value of a query parameter ends at the next "&"; none may hide in it.
void CheckParameter(const std::wstring& parameter, const std::wstring& prefix)
{
    Check(parameter.compare(0, prefix.size(), prefix) == 0);
    Check(parameter.find_first_of(L"&=# \r\n", prefix.size()) == std::wstring::npos);
}

void CheckSession(const Json::Value& answer)
{
    CSessionContext context;
    try {
        context.ParseLoginJson(answer);
    } catch (const std::logic_error&) {
        return;  // a missing or mistyped value: the login check reports it
    }
    // Without a stored choice the effective systems are the granted ones.
    Check(context.GetReservationSystems() == context.GetBookingSystems());
    if ((context.GetFeatures2() & Feature1::AgencyOperatorSets) == 0)
        Check((context.GetFeatures2() & Feature1::FirstOperatorSet) == 0);
    Check(context.GetDeskDestUsers().count(0) == 0);
    // Both names are percent-encoded, so the one "|" is the separator between them.
    const std::wstring agent = context.GetAgentParam(true);
    CheckParameter(agent, L"&agent=");
    Check(agent.find(L'|') != std::wstring::npos && agent.find(L'|') == agent.rfind(L'|'));
    Check(context.GetAgentParam(false).empty() == context.GetAgencyName().empty());
    Check(context.GetAgencyIdParams().find(L"&agentur_id=") != std::wstring::npos);
    Check(!context.IsMaskTourOperator(L"") && !context.IsCompanyTourOperator(nullptr));
    Check(context.GetInsuranceForTourOperator(L"").empty());

    CSessionContext copy = context;
    copy.ClearKid();
    Check(copy.GetKid() == 0 && copy.GetKidOriginal() == context.GetKidOriginal());
}

void CheckPopup(const Json::Value& answer)
{
    StartPopupInfo popup;
    popup.FromLoginJson(answer);
    Check(popup.transferLevel == -1 || (popup.transferLevel >= 0 && popup.transferLevel <= 7));
    if (!answer.isObject())
        Check(popup.url.empty() && popup.title.empty() && popup.width == 0 && popup.height == 0);
}

void CheckOrder(const std::optional<SUpdateOrder>& order, bool programMayCome)
{
    if (!order)
        return;
    const CString& text = order->updateInfo;
    Check(text.Left(2) == L"0|" || text.Left(2) == L"1|");
    const CUpdateInfo info(text);
    Check(info.DownloadsProgram() == (text.Left(2) == L"1|"));
    Check(programMayCome || !info.DownloadsProgram());
    if (order->programCheck)
        Check(order->programCheck->sha256.size() == 64);
    for (const SSingleFile& file : info.SingleFiles())
        Check(file.number >= 5);
}

void CheckUpdate(const Json::Value& answer)
{
    for (const char* key : {"lastversion", "download"}) {
        if (CUpdateDecision::ReadFlag(answer, key)) {
            const CString text = CUpdateDecision::ReadText(answer, key);
            Check(text.IsEmpty() || text == L"true" || text == L"1");
        }
    }
    Check(!CUpdateDecision::Decide(answer, {true, false}));
    CheckOrder(CUpdateDecision::Decide(answer, {false, false}), true);
    CheckOrder(CUpdateDecision::Decide(answer, {false, true}), false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::DataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value answer;
    if (!ParseJson(text, answer))
        answer = Json::Value(text);
    CheckSession(answer);
    CheckPopup(answer);
    CheckUpdate(answer);
    fuzzhome::TrimApplicationLog();
    return 0;
}
