// The plug-in library as the host sees it: exactly its ten exports, and the answers they give
// without a view. The library is the one the build put beside the program.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "shell/BookingViewAbi.h"

namespace {

const std::filesystem::path& LibraryPath()
{
    static const std::filesystem::path path =
        std::filesystem::path(VEL_BIN_DIR) / "plugins" / "BookingView" / "Aerofolio.so";
    return path;
}

// Loaded once and kept, as the host keeps it: the toolkit libraries it brings along cannot be
// unloaded and loaded again in one process.
void* Module()
{
    static void* module = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return module;
}

class AerofolioExports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_module = Module();
        ASSERT_NE(m_module, nullptr) << dlerror();
    }

    template <typename F> F Export(const char* name)
    {
        auto* function = reinterpret_cast<F>(dlsym(m_module, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    void* m_module = nullptr;
};

TEST_F(AerofolioExports, EveryNameTheHostBindsResolves)
{
    for (const char* name : BookingView::ExportNames)
        EXPECT_NE(dlsym(m_module, name), nullptr) << name;
}

TEST(AerofolioSymbols, TheLibraryExportsTheTenFunctionsAndNothingElse)
{
    const std::string command = "nm -D --defined-only '" + LibraryPath().string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> defined;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const std::size_t space = text.rfind(' ');
        const std::string kind = space >= 2 ? text.substr(space - 1, 1) : "";
        // Version nodes of the export map ("A") are no symbols of ours.
        if (kind != "A")
            defined.insert(text.substr(space + 1));
    }
    ASSERT_EQ(pclose(pipe), 0) << command;
    const std::set<std::string> expected(std::begin(BookingView::ExportNames), std::end(BookingView::ExportNames));
    EXPECT_EQ(defined, expected);
}

TEST_F(AerofolioExports, AnswerWithoutAView)
{
    ViewCommand command{BookingView::OpenForm, u"", u"token", nullptr, 0, 0, 0};
    EXPECT_EQ(Export<PFN_SendPcidssViewCommand>("SendPcidssViewCommand")(nullptr, &command), BookingView::NoView);
    const BookingViewKeyMessage key{nullptr, BookingView::KeyDown, '\t', 0};
    EXPECT_EQ(Export<PFN_HandleKeyStrokes>("HandleKeyStrokes")(nullptr, &key), BookingView::KeyNotTaken);
    EXPECT_EQ(Export<PFN_GetViewHandle>("GetViewHandle")(nullptr), nullptr);
    Export<PFN_SetViewActiv>("SetViewActiv")(nullptr);
    Export<PFN_EnableDebugMode>("EnableDebugMode")(nullptr);
    EXPECT_EQ(Export<PFN_OpenViewIconHandle>("OpenViewIconHandle")(), nullptr);
    Export<PFN_CloseViewIconHandle>("CloseViewIconHandle")(nullptr);
}

TEST_F(AerofolioExports, NameTheViewAndItsType)
{
    EXPECT_EQ(std::u16string(Export<PFN_GetViewTitle>("GetViewTitle")()), u"Buchungsmaske");
    BookingViewGuid guid{};
    Export<PFN_GetViewGUID>("GetViewGUID")(&guid);
    EXPECT_TRUE(BookingView::SameGuid(guid, BookingView::ViewType));
}

TEST_F(AerofolioExports, WithoutAParentThereIsNoViewAndNoCommandIsTaken)
{
    // Without a parent no window can be made, and a view without one would belong to nobody.
    void* view =
        Export<PFN_NewBookingView>("NewBookingView")(nullptr, nullptr, BookingView::StyleChild, nullptr, nullptr, 101);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(Export<PFN_GetViewHandle>("GetViewHandle")(view), nullptr);
    ViewCommand command{BookingView::TransferOffer, u"1", u"2", u"25;", 1, 1, 1};
    EXPECT_EQ(Export<PFN_SendPcidssViewCommand>("SendPcidssViewCommand")(view, &command), BookingView::NoView);
}

}  // namespace
