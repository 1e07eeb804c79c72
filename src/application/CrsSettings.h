#pragma once

// The reservation-system settings of an agent: which of the systems the server allows are
// listed and which one is preferred, the agent's short code per system, and how offers of the
// IRIS.plus operators are exported when the agency works with a mid-office. The settings page
// shows the rows and hands the agent's choice back here; saving writes the profile
// ("USERS\<user>": "RSKuerzel", "ExportSell"), the session's reservation systems and the
// application's feature word 0, and puts the values the server keeps into an option pusher.
//
// Reservation-system words: bit i (1 to 15) lists system i, bit i + 16 prefers it; bit 0 (the
// booking request) is always saved as set.

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferViewApp;
class CPushOptionsToSession;

struct SCrsRow
{
    int bit = 0;     // 1 to 15
    UINT label = 0;  // string id of the system's name, 0 for a system without one
    bool listed = false;
    bool preferred = false;
    CString shortCode;
};

class CCrsSettings
{
public:
    static constexpr int kFirstSystem = 1;
    static constexpr int kLastSystem = 15;
    static constexpr DWORD kBookingRequest = 0x1;
    // Export choice, bits 0x3000000 of feature word 0.
    static constexpr DWORD kExportIris = 0x1000000;
    static constexpr DWORD kExportToma = 0;
    static constexpr DWORD kExportAsk = 0x2000000;
    static constexpr DWORD kExportBits = 0x3000000;
    // The systems that can export through IRIS.plus; the export choice matters only with one.
    static constexpr DWORD kIrisCapableSystems = 0xC2C;
    // Feature word 0: the agency keeps the short codes itself (no EXP column).
    static constexpr DWORD kNoShortCodes = 0x800;

    // `shortCodes`: ";"-separated, field i belongs to system i.
    CCrsSettings(DWORD allowedSystems, DWORD userSystems, const CString& shortCodes, DWORD features0);
    // From the logged-in agent (session, feature word 0, profile).
    static CCrsSettings FromApp(const COfferViewApp& app);

    // One row per system of the server's grant, in bit order.
    const std::vector<SCrsRow>& Rows() const { return m_rows; }
    bool ShowsShortCodes() const { return (m_features0 & kNoShortCodes) == 0; }
    // The export choice applies only while the agent lists an IRIS.plus-capable system.
    static bool IsExportChoiceEnabled(DWORD userSystems) { return (userSystems & kIrisCapableSystems) != 0; }
    // The choice the page starts with; a stored value with both bits reads as "ask every time".
    DWORD InitialExportChoice() const;
    // Whether the stored export bits were no valid choice (the page then offers Apply).
    bool ExportChoiceNeedsRepair() const;
    static UINT LabelOf(int bit);

    struct SResult
    {
        DWORD userSystems = kBookingRequest;
        CString shortCodes;  // 16 fields, each closed by ";"
        DWORD exportChoice = kExportAsk;
    };
    // What the agent's rows and export choice save as. The preferred system counts as listed.
    SResult Compose(const std::vector<SCrsRow>& rows, DWORD exportChoice) const;
    // Writes `result` to the profile, session and feature word 0, and puts the session values
    // into `pusher` (may be null). False when the profile refused a value.
    static bool Apply(COfferViewApp& app, const SResult& result, CPushOptionsToSession* pusher);

private:
    std::vector<SCrsRow> m_rows;
    DWORD m_userSystems;
    DWORD m_features0;
};
