#pragma once

// The application's two switch words: the bits that vr.ini sets at start-up, the bit of the URL
// override file, and the readable list of the session's feature bits.

#include "platform/CString.h"
#include "platform/WinTypes.h"

// Bits of switch word 0 (m_dwSwitches).
namespace Switch0 {
constexpr DWORD ScStringJson = 0x40;
constexpr DWORD GridToClipboard = 0x8000;
constexpr DWORD FairMode = 0x2000;
constexpr DWORD FullLanguageMenu = 0x10000;
constexpr DWORD UrlOverrideFile = 0x80000;
constexpr DWORD DevelopmentServers = 0x200000;
constexpr DWORD ExOffers = 0x800000;
constexpr DWORD SessionTab = 0x1000000;
constexpr DWORD DebugMode = 0x2000000;
constexpr DWORD CopyOfferParams = 0x4000000;
}  // namespace Switch0

// Bits of switch word 1 (m_dwSwitches2).
namespace Switch1 {
constexpr DWORD LocalBooking = 0x1;
constexpr DWORD WebBookingMaskTest = 0x2;
constexpr DWORD AlwaysShowVacancy = 0x4;
constexpr DWORD SearchTestBooking = 0x8;
constexpr DWORD RevealPricing = 0x200;
constexpr DWORD OwnIrisPlus = 0x400;
constexpr DWORD WaitForHtmlLoaded = 0x4000;
constexpr DWORD LogCrsExport = 0x8000;
constexpr DWORD OnlineSearchEngine = 0x10000;
constexpr DWORD IffLogging = 0x20000;
constexpr DWORD UspFreeTextRed = 0x80000;
}  // namespace Switch1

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
