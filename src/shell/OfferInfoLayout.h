#pragma once

// Where the offer info balloon puts its three texts, from their measured sizes: the caption at
// the top left, then the notice (when shown) and the info text, each 5 pixels lower and indented
// by 5 pixels; the balloon's content is as large as the three together.

#include "platform/WinTypes.h"

struct SOfferInfoLayout
{
    RECT caption;
    RECT notice;  // empty when the notice is not shown
    RECT info;
    SIZE content;
};

SOfferInfoLayout CalcOfferInfoLayout(SIZE caption, bool showNotice, SIZE notice, SIZE info);
