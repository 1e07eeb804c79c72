#pragma once

// Pictures the program ships under res/ (beside the string tables): icons and images, PNG with
// alpha. A picture that is missing or cannot be read gives an invalid image and no message: it
// costs the picture, never a box in front of the agent.

#include <wx/image.h>

// `folder` is "icons" or "images", `name` the file name ("login.png").
wxImage LoadResourceImage(const char* folder, const char* name);
