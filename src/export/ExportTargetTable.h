#pragma once

// Which export targets an agent may choose for an offer, and which is chosen first: the rights
// table (a right bit and a preference bit in the reservation-system word per target), the
// IRIS.plus variants of the IRIS-capable targets, the two mid-office targets, and the three
// choices built from them (a combo box, its IRIS.plus additions, a popup menu). Headless: the
// windows put the entries into their controls.

#include <functional>
#include <optional>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CIrisFlagTable;

struct SExportRightsContext
{
    DWORD rights = 0;          // effective reservation-system word: low 16 rights, high 16 preferences
    DWORD serverRights = 0;    // the server's word, before the agent's choice
    DWORD features = 0;        // feature word 0 (IRIS choices 0x1000000, 0x2000000, 0x4000000)
    CString country;           // market country code
    CString bauEsp;            // tour operators without a choice, each enclosed in ";"
    int midOfficeClients = 0;  // 1 bosys installed, 2 Synccess installed
    CString bosysName;         // "Bosys_Name=" of bosys_control.ini
    bool specialAgency = false;
    const CIrisFlagTable* irisFlags = nullptr;
    std::function<bool(const CString& tourOperator)> isMaskOperator;
    // The caption of a string id, empty when the table lacks it.
    std::function<CString(UINT id)> caption;
};

struct SExportTargetEntry
{
    int exportType = 0;
    CString caption;
    bool operator==(const SExportTargetEntry&) const = default;
};

struct SExportTargetChoice
{
    std::vector<SExportTargetEntry> entries;
    int selected = -1;  // index into entries, -1 none
    bool shown = true;  // the combo box and its companion are shown
    bool used = false;  // the combo box is in use (FillExportTargetCombo's result)
};

class CExportTargetTable
{
public:
    static constexpr DWORD kIrisOnly = 0x1000000;       // an IRIS-capable operator goes through IRIS.plus only
    static constexpr DWORD kIrisWithMasks = 0x2000000;  // IRIS.plus offered beside the plain targets
    static constexpr DWORD kIrisPreferred = 0x4000000;  // IRIS.plus chosen first where both exist

    // The combo box of a tour operator's targets; `withServiceCenter` adds the ServiceCenter.
    static SExportTargetChoice FillExportTargetCombo(
        const SExportRightsContext& context, const CString& tourOperator, bool withServiceCenter);
    // Adds the IRIS.plus and mid-office targets to a filled combo box; false when it adds nothing.
    static bool FillExportTargetList(
        const SExportRightsContext& context, const CString& tourOperator, SExportTargetChoice& choice);
    // The items of a popup menu, in order (command = base + export type).
    static std::vector<SExportTargetEntry> MenuEntries(
        const SExportRightsContext& context, const CString& tourOperator);
    // The target chosen first for an agent (0: none).
    static int DefaultExportType(DWORD rights, DWORD serverRights);
    // The plain target of an IRIS.plus target the operator cannot take; nullopt: the type stands.
    static std::optional<int> IrisFallback(int exportType, DWORD operatorIrisMask);
    // The caption, or "--- IDS(<id>) ---" when the table lacks it.
    static CString Caption(const SExportRightsContext& context, UINT id);
    // The string id of the caption the agent chooses `exportType` by (an IRIS.plus or mid-office
    // target by its own); 0 for a type no choice offers.
    static UINT CaptionId(int exportType);
};
