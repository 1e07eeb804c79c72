// Tries a booking-view plug-in in a process of its own before velmain loads it: loads the
// library (its constructors run), asks its title and view type, and makes its view in a hidden
// window when a display is there. velmain refuses the library when this program does not end
// with 0, so a plug-in that crashes or aborts in any of these steps ends only the probe.
//
// Exit codes: 0 every step passed; 2 wrong arguments; 3 the loader refused the library (velmain
// loads it once more itself to report the loader's text). A crash ends it by its signal.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "shell/BookingViewAbi.h"

namespace {

constexpr int kWrongArguments = 2;
constexpr int kLoaderRefused = 3;
constexpr std::uint32_t kChildId = 101;

template <typename F> F Export(void* module, const char* name)
{
    return reinterpret_cast<F>(dlsym(module, name));
}

void AskTitleAndViewType(void* module)
{
    if (const auto title = Export<PFN_GetViewTitle>(module, "GetViewTitle"))
        title();
    if (const auto viewType = Export<PFN_GetViewGUID>(module, "GetViewGUID")) {
        BookingViewGuid guid{};
        viewType(&guid);
    }
}

// Makes the view as the host does, in a hidden frame. Without a display the toolkit does not
// start and this step is left out.
void MakeView(void* module, int argc, char** argv)
{
    const auto newView = Export<PFN_NewBookingView>(module, "NewBookingView");
    if (newView == nullptr)
        return;
    wxApp::SetInstance(new wxApp());
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    if (!wxEntryStart(toolkitArgc, toolkitArgv) || !wxTheApp->CallOnInit())
        return;
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString());
    const BookingViewRect rect{0, 0, 640, 480};
    void* view = newView(nullptr, nullptr, BookingView::StyleChild | BookingView::StyleClipChildren, &rect, frame,
        kChildId);
    if (const auto handle = Export<PFN_GetViewHandle>(module, "GetViewHandle"); handle != nullptr && view != nullptr)
        handle(view);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return kWrongArguments;
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return kLoaderRefused;
    AskTitleAndViewType(module);
    MakeView(module, argc, argv);
    // The verdict is in; the plug-in's and the toolkit's clean-up are not part of it.
    std::fflush(nullptr);
    _exit(0);
}
