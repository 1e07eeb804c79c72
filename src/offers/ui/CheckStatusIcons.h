#pragma once

// The pictures of an offer's checked vacancy in the offer dialogs, 16 x 16 pixels on the
// background of the place they are shown: a green tick (free), a red cross (not free) and an
// orange question mark (not known).

#include <wx/bitmap.h>
#include <wx/colour.h>

class CCheckStatusIcons
{
public:
    enum class EIcon
    {
        Tick,
        Cross,
        Question,
    };
    static constexpr int Size = 16;

    static wxBitmap Draw(EIcon icon, const wxColour& background);
};
