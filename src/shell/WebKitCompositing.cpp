/*
 * Decides whether web views composite, from the presence of a GPU render node and the user's
 * environment variable. Choose holds all the logic; OfThisProcess feeds it the real environment,
 * and ApplyToThisProcess also sets the variable. The resulting object then answers the view policy
 * and the log line.
 */
#include "shell/WebKitCompositing.h"

#include <cstdlib>
#include <system_error>

CWebKitCompositing CWebKitCompositing::Choose(
    const std::filesystem::path& deviceFolder, std::optional<std::string> dmaBufSetting)
{
    CWebKitCompositing choice;
    choice.m_deviceFolder = deviceFolder;
    choice.m_renderNode = HasRenderNode(deviceFolder);
    choice.m_userSetting = std::move(dmaBufSetting);
    // Reads the member because the parameter has been moved from. Without a render node, no
    // setting gives both measures, "1" only the view policy, and "0" neither; with a node both
    // stay off.
    choice.m_setsVariable = !choice.m_renderNode && !choice.m_userSetting;
    choice.m_neverAccelerate = !choice.m_renderNode && (choice.m_setsVariable || DisablesDmaBuf(choice.m_userSetting));
    return choice;
}

CWebKitCompositing CWebKitCompositing::OfThisProcess()
{
    const char* setting = std::getenv(kDmaBufVariable);
    return Choose(kDeviceFolder, setting != nullptr ? std::optional<std::string>(setting) : std::nullopt);
}

CWebKitCompositing CWebKitCompositing::ApplyToThisProcess()
{
    // The environment is read before it is changed. Calling OfThisProcess afterwards would take
    // the program's own "1" for a user setting, so keep the returned object.
    const CWebKitCompositing choice = OfThisProcess();
    if (choice.SetsDmaBufVariable())
        setenv(kDmaBufVariable, "1", 0);
    return choice;
}

bool CWebKitCompositing::HasRenderNode(const std::filesystem::path& deviceFolder)
{
    // The error_code overloads keep a missing or unreadable folder from throwing; it counts as
    // having no render node.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(deviceFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with("renderD"))
            return true;
    }
    return false;
}

bool CWebKitCompositing::DisablesDmaBuf(const std::optional<std::string>& setting)
{
    return setting && *setting != "0";
}

std::string CWebKitCompositing::Describe() const
{
    const std::string folder = m_deviceFolder.string();
    const std::string kept = m_userSetting
        ? std::string(kDmaBufVariable) + "=" + *m_userSetting + " of the environment kept"
        : std::string();
    if (m_renderNode)
        return "Web views: WebKit composites as it chooses (a GPU render node in " + folder +
            (kept.empty() ? "" : "; " + kept) + ")";
    // Tested before m_neverAccelerate, which is also true in this case.
    if (m_setsVariable)
        return "Web views: no compositing, " + std::string(kDmaBufVariable) +
            "=1 and hardware acceleration never (no GPU render node in " + folder +
            ": WebKit would composite in software)";
    if (m_neverAccelerate)
        return "Web views: no compositing, hardware acceleration never (no GPU render node in " + folder + "; " + kept +
            ")";
    return "Web views: WebKit composites in software (no GPU render node in " + folder + "; " + kept +
        ": its DMA-BUF renderer stays on, so the views keep WebKit's acceleration policy)";
}
