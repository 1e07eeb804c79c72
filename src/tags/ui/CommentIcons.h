#pragma once

// The six 16 x 16 pictures of the hotel comments (res/icons/comment-icons.png): 0 a document
// with a red cross (drawn for an index out of range), 1 the speech bubble of a commented hotel,
// 2 the waste bin of the delete mark, 3 to 5 the letters K, I and E of the categories. When the
// picture cannot be loaded, nothing is drawn.

#include <vector>

#include <wx/bitmap.h>

class wxDC;

class CCommentIcons
{
public:
    static constexpr int Fallback = 0;
    static constexpr int CommentedHotel = 1;
    static constexpr int Delete = 2;
    static constexpr int FirstCategory = 3;
    static constexpr int Size = 16;

    // Loaded on first use, on the UI thread.
    static const CCommentIcons& Instance();

    int Count() const { return static_cast<int>(m_icons.size()); }
    void Draw(wxDC& dc, int index, int x, int y) const;

private:
    CCommentIcons();
    std::vector<wxBitmap> m_icons;
};
