#pragma once

// The scores of the hotel ratings balloon: 13 slots filled from the grid's rating text
// ("<hotel>_<count>_<recommended>_<overall>_<food>_..."), their value texts and their dots.
//
// Slot 0 is the number of ratings, slot 1 the share of guests who recommend the hotel in per
// mille, slots 2 to 11 scores in tenths of a point on 0.0 to 6.0; slot 12 belongs to the link
// and carries nothing shown. Each of slots 1 to 11 shows six dots, each filled in tenths.

#include <array>

#include "platform/CString.h"

class CRatingScores
{
public:
    static constexpr int kSlots = 13;
    static constexpr int kDots = 6;
    // Images of the dot strip: 0 empty, 1 to 9 filled by that many tenths, 10 full.
    static constexpr int kDotImages = 11;

    // Parts 1 to 13 of the text (part 0 is the hotel) go to slots 0 to 12; a part that is
    // missing leaves its slot as it was.
    void SetFrom(const CString& ratingText);

    int Score(int slot) const { return m_scores[static_cast<std::size_t>(slot)]; }
    // "123", "95%", "5.2": with a '.' in every language, as the server's scores are meant.
    CString ValueText(int slot) const;
    // The tenths of dots the slot fills: the score, for slot 1 the per mille scaled to 60.
    int DotCount(int slot) const;
    // The image of dot `dot` (0 to 5) for a count of tenths.
    static int DotImage(int count, int dot);

private:
    std::array<int, kSlots> m_scores{};
};
