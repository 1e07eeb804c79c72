/*
 * Finds pictures in a folder beside the string tables and loads them as PNG, in plain and double
 * size. LoadResourceImage does the reading; the other functions build on it and pair the two sizes
 * or choose one. A failure travels up as an invalid image, which the bundle and bitmap functions
 * turn into the plain picture or an empty result.
 */
#include "shell/ui/ResourceImage.h"

#include <wx/log.h>
#include <wx/window.h>

#include <filesystem>
#include <string>

#include "common/AppStrings.h"

wxImage LoadResourceImage(const char* folder, const char* name)
{
    // Once per process, for every caller: wx reads no PNG until its handler is registered.
    static const bool handlerReady = [] {
        // Another part of the program may have registered the handler already. wx takes ownership
        // of the new one.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        return true;
    }();
    (void)handlerReady;
    const std::filesystem::path file = GetAppStringFolder().parent_path() / folder / name;
    wxImage image;
    if (!std::filesystem::exists(file))
        return image;
    // Silences wx's log messages until the function returns.
    wxLogNull quiet;
    if (!image.LoadFile(wxString(file.native()), wxBITMAP_TYPE_PNG))
        return wxImage();
    return image;
}

wxImage LoadResourceImage2x(const char* folder, const char* name)
{
    std::string doubled(name);
    const std::size_t dot = doubled.rfind('.');
    doubled.insert(dot == std::string::npos ? doubled.size() : dot, "@2x");
    wxImage image = LoadResourceImage(folder, doubled.c_str());
    // A picture of the wrong size would be drawn out of place: only an exact double counts.
    const wxImage plain = LoadResourceImage(folder, name);
    // A plain picture of 24 x 24 needs one of 48 x 48 here. Without a plain picture there is
    // nothing to compare, and the double one is returned.
    if (image.IsOk() && plain.IsOk() && image.GetSize() != plain.GetSize() * 2)
        return wxImage();
    return image;
}

wxBitmapBundle LoadResourceBundle(const char* folder, const char* name)
{
    const wxImage plain = LoadResourceImage(folder, name);
    if (!plain.IsOk())
        return wxBitmapBundle();
    const wxImage doubled = LoadResourceImage2x(folder, name);
    if (!doubled.IsOk())
        return wxBitmapBundle::FromBitmap(wxBitmap(plain, 32));
    return wxBitmapBundle::FromBitmaps(wxBitmap(plain, 32), wxBitmap(doubled, 32));
}

wxBitmap LoadResourceBitmapFor(const wxWindow* window, const char* folder, const char* name)
{
    const double scale = window != nullptr ? window->GetContentScaleFactor() : 1.0;
    // A scale such as 1.5 also takes the double picture: 48 pixels marked with scale 2 count as 24
    // units.
    if (scale > 1.0) {
        const wxImage doubled = LoadResourceImage2x(folder, name);
        if (doubled.IsOk())
            return wxBitmap(doubled, 32, 2.0);
    }
    const wxImage plain = LoadResourceImage(folder, name);
    return plain.IsOk() ? wxBitmap(plain, 32) : wxBitmap();
}
