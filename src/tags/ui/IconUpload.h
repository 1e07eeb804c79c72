#pragma once

// The check of an icon the agent uploads for the agency tags: at most 2048 bytes (refused before
// it is read), the PNG signature, an image that decodes, exactly 16 x 16 pixels. Only then is it
// shown for confirmation and handed to the store.

#include <filesystem>
#include <string>

#include <wx/image.h>

#include "platform/WinTypes.h"

struct SIconUpload
{
    // 0 when the file is usable, else the string id of the reason.
    UINT refusal = 0;
    std::string bytes;
    wxImage image;
    // Name and extension, without the folder (the store's name of the icon).
    std::wstring name;
};

SIconUpload ReadIconUpload(const std::filesystem::path& file);
