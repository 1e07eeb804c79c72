/*
 * Turns an offer's codes and names into the balloon's labelled text, with labels and board names
 * loaded as string resources at each call. BuildOfferInfoText passes the board code through
 * FindBoardText and hands its values to AppendPiece, which leaves out empty ones.
 */
#include "shell/OfferInfoText.h"

#include <array>

#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"

namespace {

// Both members are string ids; the code to compare with is itself loaded from the string table.
struct SBoardRow
{
    UINT code;
    UINT text;
};

// Walked in this order; the first code that matches wins.
constexpr std::array<SBoardRow, 9> kBoardRows = {{
    {IDS_BOARD_CODE_AS_PROGRAMME, IDS_BOARD_AS_PROGRAMME},
    {IDS_BOARD_CODE_ROOM_ONLY, IDS_BOARD_ROOM_ONLY},
    {IDS_BOARD_CODE_BREAKFAST, IDS_BOARD_BREAKFAST},
    {IDS_BOARD_CODE_HALF_BOARD, IDS_BOARD_HALF_BOARD},
    {IDS_BOARD_CODE_HALF_BOARD_PLUS, IDS_BOARD_HALF_BOARD_PLUS},
    {IDS_BOARD_CODE_FULL_BOARD, IDS_BOARD_FULL_BOARD},
    {IDS_BOARD_CODE_FULL_BOARD_PLUS, IDS_BOARD_FULL_BOARD_PLUS},
    {IDS_BOARD_CODE_ALL_INCLUSIVE, IDS_BOARD_ALL_INCLUSIVE},
    {IDS_BOARD_CODE_ALL_INCLUSIVE_PLUS, IDS_BOARD_ALL_INCLUSIVE_PLUS},
}};

void AppendPiece(CString& out, UINT label, const CString& value, const wchar_t* end)
{
    if (value.IsEmpty())
        return;
    out += LoadAppText(label) + L" " + value + end;
}

}  // namespace

bool FindBoardText(const CString& code, CString& text, EBoardCodeMatch match)
{
    if (code.IsEmpty())
        return false;
    for (const SBoardRow& row : kBoardRows) {
        const CString rowCode = LoadAppText(row.code);
        const bool same = match == EBoardCodeMatch::ExactCase ? rowCode == code : rowCode.CompareNoCase(code) == 0;
        if (!rowCode.IsEmpty() && same) {
            text = LoadAppText(row.text);
            return true;
        }
    }
    return false;
}

CString BuildOfferInfoText(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
    const wchar_t* roomCode, const wchar_t* travelType, const wchar_t* roomName)
{
    CString out;
    AppendPiece(out, IDS_OFFER_INFO_ROOM, roomName, L"\n\n");
    CString boardText;
    // An unknown or empty code drops the whole board line rather than showing the raw code.
    if (FindBoardText(board, boardText))
        AppendPiece(out, IDS_OFFER_INFO_BOARD, boardText, L"\n\n");
    CString extraLines(extras);
    // "WLAN,Sauna" becomes "WLAN", a line break and "   Sauna"; a blank after the comma would stay
    // and deepen the indent.
    extraLines.Replace(L",", L"\n   ");
    AppendPiece(out, IDS_OFFER_INFO_EXTRAS, extraLines, L"\n\n");
    AppendPiece(out, IDS_OFFER_INFO_SERVICE_CODE, serviceCode, L"\n");
    AppendPiece(out, IDS_OFFER_INFO_ROOM_CODE, roomCode, L"\n");
    AppendPiece(out, IDS_OFFER_INFO_TRAVEL_TYPE, travelType, L"\n");
    // Removes the line breaks left by whichever piece came last.
    out.Trim();
    return out;
}
