#pragma once

// Whether the browser views let WebKit composite their pages. WebKit composites every view
// through its DMA-BUF renderer; on a machine without a GPU render node (a virtual machine, a
// remote desktop, Xvfb) it does so in software GL, which costs each view that was ever on screen
// some 25-50 MB in the web process and buys nothing. There the program turns compositing off for
// itself before WebKit starts: the DMA-BUF renderer through WebKit's variable, and the views'
// hardware acceleration to "never". A user's own setting of the variable, either way, is kept.
//
// Headless: the choice is made from a device folder and the variable's value, so it can be
// tested with folders of its own; the windows' WebKit binding applies the view policy.

#include <filesystem>
#include <optional>
#include <string>

class CWebKitCompositing
{
public:
    static constexpr const char* kDmaBufVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";
    static constexpr const char* kDeviceFolder = "/dev/dri";

    // The choice for a machine whose DRM device nodes are in `deviceFolder`, with `dmaBufSetting`
    // the variable's value in the environment (nullopt: not set).
    static CWebKitCompositing Choose(
        const std::filesystem::path& deviceFolder, std::optional<std::string> dmaBufSetting);
    // The choice for this process from its own environment and kDeviceFolder.
    static CWebKitCompositing OfThisProcess();
    // Makes the choice for this process and sets the variable where the choice says so. Called
    // before the toolkit starts its threads and before any WebKit object exists (WebKit reads the
    // variable once, and the web processes inherit it).
    static CWebKitCompositing ApplyToThisProcess();

    // A DRM render node ("renderD128", ...) in `deviceFolder`: WebKit can composite on a GPU.
    static bool HasRenderNode(const std::filesystem::path& deviceFolder);

    // The program sets kDmaBufVariable to "1" for itself and the processes it starts.
    bool SetsDmaBufVariable() const { return m_setsVariable; }
    // Every view gets the hardware-acceleration policy "never". Only while the DMA-BUF renderer
    // is off: this WebKit ends the web process of a view with that policy otherwise.
    bool ViewsNeverAccelerate() const { return m_neverAccelerate; }
    // One log line: which way was chosen and why.
    std::string Describe() const;

private:
    // WebKit takes the renderer as off for every value of its variable but "0".
    static bool DisablesDmaBuf(const std::optional<std::string>& setting);

    std::filesystem::path m_deviceFolder;
    bool m_renderNode = false;
    std::optional<std::string> m_userSetting;
    bool m_setsVariable = false;
    bool m_neverAccelerate = false;
};
