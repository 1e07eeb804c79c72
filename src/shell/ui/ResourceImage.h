#pragma once

// Pictures the program ships under res/ (beside the string tables): icons and images, PNG with
// alpha, each with a "name@2x.png" of twice the pixels for screens at a device scale of 2. A
// picture that is missing or cannot be read gives an invalid image and no message: it costs the
// picture, never a box in front of the agent.

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/image.h>

class wxWindow;

// `folder` is "icons" or "images", `name` the file name ("login.png").
wxImage LoadResourceImage(const char* folder, const char* name);
// The picture at twice the pixels ("login@2x.png" for "login.png"); invalid when there is none.
wxImage LoadResourceImage2x(const char* folder, const char* name);
// Both sizes, for the controls that choose by themselves (buttons, static pictures).
wxBitmapBundle LoadResourceBundle(const char* folder, const char* name);
// The picture for drawing in `window`: at a device scale above 1 the 2x one, marked with its
// scale so that it is drawn at the size of the plain one with every pixel of its own.
wxBitmap LoadResourceBitmapFor(const wxWindow* window, const char* folder, const char* name);
