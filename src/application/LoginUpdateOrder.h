#pragma once

// What the login does with the update its answer announces: an update this program folder can
// take is announced to the agent and its download started; an install whose folder belongs to
// the system's package manager takes none, and the agent hears once per announcement that the
// update comes with the system's packages (the announcement kept in the profile's
// "Initialisierung\UpdateSystemPackagesTold").

#include <json/json.h>

#include <filesystem>
#include <functional>

#include "net/LoginView.h"
#include "net/SessionContext.h"
#include "net/UpdateInfo.h"

class CLoginUpdateOrder
{
public:
    // Starts the download of an ordered update; unset: StartUpdateDownload.
    using StartUpdate = std::function<void(const CSessionContext&, const SUpdateOrder&)>;

    // `view` may be null (nothing is shown); `programFolder` is the running program's.
    CLoginUpdateOrder(ILoginView* view, std::filesystem::path programFolder, StartUpdate startUpdate);

    // Decides on the update of the login answer for the session the answer opened.
    void Decide(const Json::Value& loginAnswer, const CSessionContext& session) const;

private:
    void TellUpdatesComeWithSystemPackages(const Json::Value& loginAnswer) const;

    ILoginView* m_view;
    std::filesystem::path m_programFolder;
    StartUpdate m_startUpdate;
};
