#pragma once

#include "platform/WinTypes.h"

// The offer info balloon as the application object reaches it; the window comes with the ui.
class IInfoBalloon
{
public:
    virtual ~IInfoBalloon() = default;
    virtual void Hide() = 0;
    // Reloads its texts after a change of the interface language.
    virtual void Reset() = 0;
    // Hides the balloon and fills it with an offer's details; each text may be null (none).
    virtual void SetOfferInfo(bool noTransfer, const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
        const wchar_t* roomCode, const wchar_t* travelType, const wchar_t* roomName) = 0;
    // Shows it pointing at `point` (screen coordinates); it stays while the cursor is over it or
    // inside `keepVisible`, and fades out otherwise.
    virtual void PopUpKeepVisible(const POINT& point, const RECT& keepVisible) = 0;
};
