/*
 * Splits the rating text into numeric slots and turns each slot into a value text and a row of
 * partly filled dots. DotCount gives the tenths for the whole row, and DotImage cuts out one dot's
 * share. Slot numbers are not checked, so callers stay within 0 to 12.
 */
#include "shell/RatingScores.h"

#include <charconv>
#include <string>

#include "common/LeadingNumber.h"

void CRatingScores::SetFrom(const CString& ratingText)
{
    int part = 0;
    int start = 0;
    const int length = ratingText.GetLength();
    // With <=, a text ending in '_' still yields a last, empty part. "H_123_950_52" puts 123, 950
    // and 52 into slots 0, 1 and 2.
    while (start <= length) {
        int end = ratingText.Find(L'_', start);
        if (end < 0)
            end = length;
        if (part >= 1 && part <= kSlots)
            m_scores[static_cast<std::size_t>(part - 1)] = ReadLeadingInt(ratingText.Mid(start, end - start).Std());
        ++part;
        start = end + 1;
    }
}

CString CRatingScores::ValueText(int slot) const
{
    const int score = Score(slot);
    CString text;
    if (slot == 0) {
        text.Format(L"%u", static_cast<unsigned>(score));
    } else if (slot == 1) {
        // Integer division drops the last digit: 955 per mille shows as 95%.
        text.Format(L"%u%%", static_cast<unsigned>(score / 10));
    } else if (slot < kSlots - 1) {
        // Tenths of a point: one decimal, never the locale's comma.
        char digits[32] = {};
        const auto written =
            std::to_chars(digits, digits + sizeof digits - 1, score / 10.0, std::chars_format::fixed, 1);
        text = CString(std::wstring(digits, written.ptr));
    }
    return text;
}

int CRatingScores::DotCount(int slot) const
{
    if (slot == 1)
        return static_cast<int>(Score(1) * 60.0 / 1000.0);
    return Score(slot);
}

int CRatingScores::DotImage(int count, int dot)
{
    const int first = 10 * dot;
    if (count >= first + 10)
        return 10;
    if (count <= first)
        return 0;
    // Here count lies strictly between first and first + 10, so the last digit is this dot's fill:
    // 57 gives five full dots and image 7 for dot 5.
    return count % 10;
}
