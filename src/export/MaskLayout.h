#pragma once

// CMaskLayout: the forms of the terminal booking mask: the mask itself (header lines, five
// service rows, the information block, eight traveller rows and the customer) and the two
// sub-masks a gateway answer may open over rows 17 to 29 (a static one and a terminal screen).

#include "platform/CString.h"

class CGridKLModel;

class CMaskLayout
{
public:
    static constexpr int kMaskRows = 32;
    static constexpr int kServiceRows = 5;
    static constexpr int kPersonRows = 8;
    static constexpr int kInfoRow = 17;
    static constexpr int kSubMaskRows = 4;
    static constexpr int kSubMaskFirstRow = 17;
    static constexpr int kSubMaskLastRow = 29;
    // Commands of the mask's buttons and keys, posted to the mask's parent.
    static constexpr int kCmdSend = 200;
    static constexpr int kCmdPageBack = 201;
    static constexpr int kCmdPageForward = 202;
    static constexpr int kCmdClear = 203;
    static constexpr int kCmdEscape = 204;
    static constexpr int kCmdHide = 205;
    static constexpr int kCmdClose = 206;
    static constexpr int kServiceIcon = 307;

    // Adds the mask's fields, labels in the current language, to an empty 32-row grid.
    static void BuildMask(CGridKLModel& grid);
    // What the agent reads above an input field of the header lines (its label in the current
    // language), for texts that name the field; the field's XML name for any other field.
    static CString FieldLabel(const CString& name);
    // The fields of a sub-mask: the additional-information block (a screen for the screen
    // sub-mask) and the Hide and Send buttons.
    static void BuildSubMask(CGridKLModel& subMask, bool screen);
};
