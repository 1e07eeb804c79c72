/*
 * Turns a login answer into an update download, a message to the agent, or nothing. Decide first
 * looks at the update and program folders, then lets CUpdateDecision judge the answer against
 * them. An order leads to a message and the start of the download; without one, an announced
 * update is still mentioned if the program folder is not writable. The profile remembers that last
 * message between logins.
 */
#include "application/LoginUpdateOrder.h"

#include <optional>
#include <utility>

#include "application/OfferViewApp.h"
#include "net/UpdateDecision.h"
#include "net/UpdateDownload.h"
#include "platform/Profile.h"

namespace {

constexpr const wchar_t* kInitSection = L"Initialisierung";
// The update announcement the agent was last told comes with the system's packages.
constexpr const wchar_t* kSystemPackagesToldKey = L"UpdateSystemPackagesTold";

}  // namespace

CLoginUpdateOrder::CLoginUpdateOrder(ILoginView* view, std::filesystem::path programFolder, StartUpdate startUpdate)
    : m_view(view)
    , m_programFolder(std::move(programFolder))
    , m_startUpdate(std::move(startUpdate))
{ }

void CLoginUpdateOrder::Decide(const Json::Value& loginAnswer, const CSessionContext& session) const
{
    const CUpdateDecision::SSurroundings surroundings =
        CUpdateDecision::LookAround(CUpdateDownload::UpdateFolder(), m_programFolder);
    const std::optional<SUpdateOrder> order = CUpdateDecision::Decide(loginAnswer, surroundings);
    if (!order) {
        // Having no order can have other reasons, so both conditions are tested: with a writable
        // folder, or with no update announced, the agent hears nothing.
        if (!surroundings.programFolderWritable && CUpdateDecision::AnnouncesUpdate(loginAnswer))
            TellUpdatesComeWithSystemPackages(loginAnswer);
        return;
    }
    if (m_view != nullptr)
        m_view->OnShowMessage(CUpdateDecision::AnnouncementText(), LOGIN_MB_ICONINFORMATION);
    // An empty function selects the default download; calling it unchecked would throw
    // std::bad_function_call.
    if (m_startUpdate)
        m_startUpdate(session, *order);
    else
        StartUpdateDownload(session, *order);
}

// An install of the system's package manager: the agent hears of each announcement once, not
// at every login, that its update comes with the system's packages.
void CLoginUpdateOrder::TellUpdatesComeWithSystemPackages(const Json::Value& loginAnswer) const
{
    const CString announcement = CUpdateDecision::AnnouncementKey(loginAnswer);
    CProfile* profile = CProfile::IsOpen() ? &CProfile::Instance() : nullptr;
    // Only the last announcement is kept, so a changed one differs from the stored text and is
    // told again. Without a profile there is nothing to compare, and the message comes at each
    // such login.
    if (profile != nullptr && profile->GetString(kInitSection, kSystemPackagesToldKey, L"") == announcement)
        return;
    COfferViewApp::WriteLog(
        L"Update angekündigt (" + announcement + L"); es kommt mit den Paketen des Systems", false, false);
    if (m_view != nullptr)
        m_view->OnShowMessage(CUpdateDecision::SystemPackagesText(), LOGIN_MB_ICONINFORMATION);
    if (profile != nullptr)
        profile->WriteString(kInitSection, kSystemPackagesToldKey, announcement);
}
