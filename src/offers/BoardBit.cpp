#include "offers/BoardBit.h"

#include <array>

#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"

namespace {

struct SBoardTexts
{
    int bit;
    UINT shortText;
    UINT longText;
};

// In the order FromCode tries them: the first code that matches wins.
constexpr std::array<SBoardTexts, 8> kBoards = {{
    {1, IDS_BOARD_CODE_ROOM_ONLY, IDS_BOARD_ROOM_ONLY},
    {2, IDS_BOARD_CODE_BREAKFAST, IDS_BOARD_BREAKFAST},
    {4, IDS_BOARD_CODE_HALF_BOARD, IDS_BOARD_HALF_BOARD},
    {8, IDS_BOARD_CODE_FULL_BOARD, IDS_BOARD_FULL_BOARD},
    {16, IDS_BOARD_CODE_ALL_INCLUSIVE, IDS_BOARD_ALL_INCLUSIVE},
    {32, IDS_BOARD_CODE_FULL_BOARD_PLUS, IDS_BOARD_FULL_BOARD_PLUS},
    {64, IDS_BOARD_CODE_HALF_BOARD_PLUS, IDS_BOARD_HALF_BOARD_PLUS},
    {128, IDS_BOARD_CODE_ALL_INCLUSIVE_PLUS, IDS_BOARD_ALL_INCLUSIVE_PLUS},
}};
constexpr SBoardTexts kAsProgramme = {0, IDS_BOARD_CODE_AS_PROGRAMME, IDS_BOARD_AS_PROGRAMME};

// Bit 64 is self catering in the British market; the British table names it so, and every
// other market reads the same bit as half board plus.
constexpr int kHalfBoardPlusBit = 64;

bool IsBritishMarket(const CString& market)
{
    return market.CompareNoCase(L"gb") == 0;
}

const SBoardTexts& TextsOf(int value)
{
    const int bit = value & 0xFFFF;
    for (const SBoardTexts& board : kBoards) {
        if (board.bit == bit)
            return board;
    }
    return kAsProgramme;
}

}  // namespace

bool CBoardBit::FromCode(const CString& code, const CString& market)
{
    // Outside the British market the British table's "SC" is shown as "HB+"; read it back.
    const CString wanted = (code.CompareNoCase(L"HB+") == 0 && !IsBritishMarket(market)) ? CString(L"SC") : code;
    m_nValue = 0;
    for (const SBoardTexts& board : kBoards) {
        const CString boardCode = LoadAppText(board.shortText);
        if (!boardCode.IsEmpty() && boardCode.CompareNoCase(wanted) == 0) {
            m_nValue = board.bit;
            return true;
        }
    }
    return false;
}

CString CBoardBit::GetShortText(const CString& market) const
{
    const SBoardTexts& board = TextsOf(m_nValue);
    CString text = LoadAppText(board.shortText);
    if (board.bit == kHalfBoardPlusBit && text.CompareNoCase(L"sc") == 0 && !IsBritishMarket(market))
        return L"HB+";
    return text;
}

CString CBoardBit::GetLongText(const CString& market) const
{
    const SBoardTexts& board = TextsOf(m_nValue);
    CString text = LoadAppText(board.longText);
    if (board.bit == kHalfBoardPlusBit && text.CompareNoCase(L"Self Catering") == 0 && !IsBritishMarket(market))
        return L"Half Board Plus";
    return text;
}
