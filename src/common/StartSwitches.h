#pragma once

// The application's two switch words: the bits that vr.ini sets at start-up, the bit of the URL
// override file, and the readable list of the session's feature bits.

#include "common/SwitchBits.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// What vr.ini may change: both switch words and the version text.
struct StartSwitchState
{
    DWORD switches = 0;
    DWORD switches2 = 0;
    CString version;
};

class CStartSwitches
{
public:
    // Reads vr.ini of the data folder into `state`. A file that does not open changes nothing.
    static void ReadStartSwitches(StartSwitchState& state);
    static void ReadStartSwitchesFrom(const CString& path, StartSwitchState& state);

    // One line of vr.ini: lowered, blanks (U+0020) removed, skipped when it holds "#"; the
    // first key of the table found anywhere in it decides.
    static void ApplyLine(CString line, StartSwitchState& state);

    // Local booking and search with test booking exclude each other; start-up tells the agent
    // once (local booking wins where both are tested).
    static bool HasSearchEngineConflict(DWORD switches2);
    // The message for it, from the string table.
    static CString SearchEngineConflictText();

    // Sets Switch0::UrlOverrideFile when klurls.ini of the data folder can be opened.
    static void DetectUrlOverrideFile(DWORD& switches);

    // "Features: %08x, %08x\n" and one line per labelled bit ("aktiv"/"inaktiv"), plus a
    // warning line for each set bit whose row has no label. Word 0 bit 22 has no row at all
    // and adds nothing.
    static CString GetFeatureDescription(DWORD features, DWORD features2);
    // Null for a bit without a label.
    static const wchar_t* GetFeatureLabel(int word, int bit);
};
