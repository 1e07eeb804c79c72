#include "shell/OfferInfoLayout.h"

#include <algorithm>

namespace {

constexpr LONG kGap = 5;

// Puts a text of `size` below what is laid out so far and grows the content round it.
RECT PlaceBelow(SIZE size, SIZE& content)
{
    const RECT rect{kGap, content.cy + kGap, kGap + size.cx, content.cy + kGap + size.cy};
    content.cx = std::max(content.cx, size.cx + kGap);
    content.cy += size.cy + kGap;
    return rect;
}

}  // namespace

SOfferInfoLayout CalcOfferInfoLayout(SIZE caption, bool showNotice, SIZE notice, SIZE info)
{
    SOfferInfoLayout layout{};
    layout.caption = {0, 0, caption.cx, caption.cy};
    layout.content = caption;
    if (showNotice)
        layout.notice = PlaceBelow(notice, layout.content);
    layout.info = PlaceBelow(info, layout.content);
    return layout;
}
