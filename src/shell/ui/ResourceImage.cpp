#include "shell/ui/ResourceImage.h"

#include <wx/log.h>

#include <filesystem>

#include "common/AppStrings.h"

wxImage LoadResourceImage(const char* folder, const char* name)
{
    // Once per process, for every caller: wx reads no PNG until its handler is registered.
    static const bool handlerReady = [] {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        return true;
    }();
    (void)handlerReady;
    const std::filesystem::path file = GetAppStringFolder().parent_path() / folder / name;
    wxImage image;
    if (!std::filesystem::exists(file))
        return image;
    wxLogNull quiet;
    if (!image.LoadFile(wxString(file.native()), wxBITMAP_TYPE_PNG))
        return wxImage();
    return image;
}
