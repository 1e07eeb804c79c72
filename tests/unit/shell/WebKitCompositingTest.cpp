// Whether the browser views let WebKit composite: off where the machine has no GPU render node,
// unchanged where it has one, and a user's own setting of WebKit's variable always kept.
#include "shell/WebKitCompositing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using vel::test::WriteFileBytes;

// A device folder as /dev/dri looks on the machine of each case.
enum class EMachine
{
    Gpu,       // card0 and renderD128
    CardOnly,  // card0 only (a display controller without a render node)
    NoFolder,  // no /dev/dri at all (Xvfb in a container, many virtual machines)
};

std::filesystem::path DeviceFolder(const vel::test::TempHome& home, EMachine machine)
{
    const std::filesystem::path folder = home.Root() / "dri";
    if (machine == EMachine::Gpu || machine == EMachine::CardOnly)
        WriteFileBytes(folder / "card0", "");
    if (machine == EMachine::Gpu)
        WriteFileBytes(folder / "renderD128", "");
    return folder;
}

struct SChoiceCase
{
    const char* name;
    EMachine machine;
    std::optional<std::string> setting;  // WEBKIT_DISABLE_DMABUF_RENDERER in the environment
    bool setsVariable;
    bool neverAccelerate;
    const char* logged;  // a part of the log line
};

TEST(WebKitCompositing, CompositingIsTurnedOffOnlyWithoutARenderNodeAndAnExplicitSettingStays)
{
    const SChoiceCase cases[] = {
        {"gpu", EMachine::Gpu, std::nullopt, false, false, "composites as it chooses (a GPU render node in "},
        {"gpu, user turned the renderer off", EMachine::Gpu, "1", false, false,
            "WEBKIT_DISABLE_DMABUF_RENDERER=1 of the environment kept"},
        {"no folder", EMachine::NoFolder, std::nullopt, true, true,
            "no compositing, WEBKIT_DISABLE_DMABUF_RENDERER=1 and hardware acceleration never (no GPU render node"},
        {"card without render node", EMachine::CardOnly, std::nullopt, true, true, "no GPU render node in "},
        {"no gpu, user turned the renderer off", EMachine::NoFolder, "1", false, true,
            "hardware acceleration never (no GPU render node in "},
        // WebKit takes every value but "0" as off, an empty one too.
        {"no gpu, user set it empty", EMachine::NoFolder, "", false, true,
            "WEBKIT_DISABLE_DMABUF_RENDERER= of the environment kept"},
        // The renderer stays on: the policy "never" would end the web process.
        {"no gpu, user keeps the renderer", EMachine::NoFolder, "0", false, false,
            "WEBKIT_DISABLE_DMABUF_RENDERER=0 of the environment kept: its DMA-BUF renderer stays on"},
    };
    for (const SChoiceCase& test : cases) {
        SCOPED_TRACE(test.name);
        vel::test::TempHome home;
        const std::filesystem::path folder = DeviceFolder(home, test.machine);
        const CWebKitCompositing choice = CWebKitCompositing::Choose(folder, test.setting);
        EXPECT_EQ(choice.SetsDmaBufVariable(), test.setsVariable);
        EXPECT_EQ(choice.ViewsNeverAccelerate(), test.neverAccelerate);
        EXPECT_NE(choice.Describe().find(test.logged), std::string::npos) << choice.Describe();
        EXPECT_NE(choice.Describe().find(folder.string()), std::string::npos) << choice.Describe();
    }
}

// The program sets the variable for itself only where the choice says so, never over the
// user's value; and once set, the views of every module of the process (the booking-form
// plug-in has a copy of the WebKit binding) read the same policy from the environment.
TEST(WebKitCompositing, TheProcessGetsTheVariableOnlyWhereNoneWasSet)
{
    const bool gpu = CWebKitCompositing::HasRenderNode(CWebKitCompositing::kDeviceFolder);
    {
        vel::test::ScopedEnvironment environment;
        environment.Unset(CWebKitCompositing::kDmaBufVariable);
        const CWebKitCompositing applied = CWebKitCompositing::ApplyToThisProcess();
        EXPECT_EQ(applied.SetsDmaBufVariable(), !gpu);
        EXPECT_EQ(vel::test::ScopedEnvironment::Get(CWebKitCompositing::kDmaBufVariable),
            gpu ? std::nullopt : std::optional<std::string>("1"));
        EXPECT_EQ(CWebKitCompositing::OfThisProcess().ViewsNeverAccelerate(), !gpu);
    }
    {
        vel::test::ScopedEnvironment environment;
        environment.Set(CWebKitCompositing::kDmaBufVariable, "0");
        const CWebKitCompositing applied = CWebKitCompositing::ApplyToThisProcess();
        EXPECT_FALSE(applied.SetsDmaBufVariable());
        EXPECT_EQ(vel::test::ScopedEnvironment::Get(CWebKitCompositing::kDmaBufVariable), "0");
        EXPECT_FALSE(CWebKitCompositing::OfThisProcess().ViewsNeverAccelerate());
    }
}

}  // namespace
