/*
 * Decides which export targets are offered for a tour operator and which one is preselected, by
 * matching right bits, operator flags and the country against three constant tables. Nothing is
 * kept between calls; all state arrives in the context. For a combo box, FillExportTargetCombo
 * puts in the plain targets and FillExportTargetList then appends IRIS.plus and mid-office ones to
 * the same choice, so the plain call has to come first. MenuEntries builds a comparable list in
 * one pass. Every entry has to pass CanOffer first.
 */
#include "export/ExportTargetTable.h"

#include <array>

#include "export/ExportStringIds.h"
#include "grids/GridsStringIds.h"
#include "export/ExportType.h"
#include "net/IrisFlagTable.h"

namespace {

// One plain target; a zero right marks a row that no right bit can switch on.
struct SRightRow
{
    int exportType;
    DWORD right;
    UINT caption;
    // The preference bit sits 16 places above the right bit: right 0x40 gives 0x400000.
    DWORD Preference() const { return right << 16; }
};

// Row order is display order, and among several preferred targets the first row offered gets the
// preselection. Types 0 and 12 have no case in PlainRowOffered, so their rows serve only
// CaptionId.
constexpr std::array<SRightRow, 11> kRights{{
    {100, 0x40, IDS_OFFER_MENU_MASK},
    {26, 0, IDS_TAB_SERVICECENTER},
    {0, 0x2, IDS_EXPORT_MERLIN_OFFICE},
    {1, 0x4, IDS_EXPORT_MYSABRE_MERLIN},
    {23, 0x8, IDS_EXPORT_SABRE_SHOP_HOLIDAYS},
    {3, 0x20, IDS_EXPORT_SELLING_PLATFORM},
    {9, 0x100, IDS_EXPORT_BUMA},
    {12, 0x200, IDS_EXPORT_AIROB},
    {13, 0x400, IDS_EXPORT_CETS},
    {15, 0x800, IDS_EXPORT_JACKPLUS},
    {20, 0x4000, IDS_EXPORT_BOSYS},
}};

// Pairs an IRIS.plus target with its plain counterpart; mask is tested against both the agent's
// rights and the operator's IRIS mask.
struct SIrisRow
{
    int irisType;
    int plainType;
    DWORD mask;
    UINT plainCaption;
    UINT irisCaption;
};

constexpr std::array<SIrisRow, 5> kIrisRows{{
    {14, 1, 0x4, IDS_EXPORT_MYSABRE_MERLIN, IDS_EXPORT_MYSABRE_MERLIN_IRIS},
    {10, 3, 0x20, IDS_EXPORT_SELLING_PLATFORM, IDS_EXPORT_SELLING_PLATFORM_IRIS},
    {17, 15, 0x800, IDS_EXPORT_JACKPLUS, IDS_EXPORT_JACKPLUS_IRIS},
    {24, 23, 0x8, IDS_EXPORT_SABRE_SHOP_HOLIDAYS, IDS_EXPORT_SABRE_SHOP_HOLIDAYS_IRIS},
    {27, 13, 0x400, IDS_EXPORT_CETS, IDS_EXPORT_CETS_IRIS},
}};

struct SMidOfficeRow
{
    int exportType;
    // Tested in both midOfficeClients and the operator's mid-office mask.
    int bit;
    UINT caption;
};

constexpr std::array<SMidOfficeRow, 2> kMidOffices{{
    {21, 1, IDS_EXPORT_BOSYS_IRIS},
    {22, 2, IDS_EXPORT_SYNCCESS_IRIS},
}};

// The union of the masks in kIrisRows (0x4, 0x8, 0x20, 0x400, 0x800). A new row there needs its
// bit here too, or an agent holding just that right can be turned away before the row is looked
// at.
constexpr DWORD kIrisCapableRights = 0xc2c;
constexpr DWORD kBosysRight = 0x4000;

const SIrisRow* IrisRowOfPlain(int plainType)
{
    for (const SIrisRow& row : kIrisRows) {
        if (row.plainType == plainType)
            return &row;
    }
    return nullptr;
}

bool IsFranceOrBritain(const SExportRightsContext& context)
{
    return context.country.CompareNoCase(L"FR") == 0 || context.country.CompareNoCase(L"GB") == 0;
}

// Targets the program cannot deliver are never offered (the ServiceCenter has its own way).
bool CanOffer(const SExportRightsContext& context, int exportType)
{
    // Type 26 has no channel in ExportChannelOf, so without this exemption the ServiceCenter would
    // be dropped.
    return exportType == exporttype::kServiceCenter || CanDeliverExport(exportType, context.country);
}

bool IsMask(const SExportRightsContext& context, const CString& tourOperator)
{
    // Calling an empty std::function throws, so an unset callback counts as "not a mask operator".
    return context.isMaskOperator && context.isMaskOperator(tourOperator);
}

bool IsIris(const SExportRightsContext& context, const CString& tourOperator)
{
    return context.irisFlags != nullptr && context.irisFlags->Contains(tourOperator.Std());
}

DWORD IrisMask(const SExportRightsContext& context, const CString& tourOperator)
{
    return context.irisFlags != nullptr ? context.irisFlags->GetIrisExportMask(tourOperator.Std()) : 0;
}

DWORD MidOfficeMask(const SExportRightsContext& context, const CString& tourOperator)
{
    return context.irisFlags != nullptr ? context.irisFlags->GetMidOfficeMask(tourOperator.Std()) : 0;
}

// Whether a plain row is offered (the rules shared by the combo box and the menu).
bool PlainRowOffered(
    const SExportRightsContext& context, const SRightRow& row, bool mask, bool irisOnly, bool withServiceCenter)
{
    const bool right = (context.rights & row.right) != 0 && row.right != 0;
    switch (row.exportType) {
    case 1:
    case 3:
    case 13:
    case 15:
    case 23:
        // These five have an IRIS.plus counterpart in kIrisRows, so an IRIS-only operator loses
        // the plain form; a mask operator loses it too.
        return right && !mask && !irisOnly;
    case 9:
    case 20:
        return right && !mask;
    case 26:
        return withServiceCenter;
    case 100:
        // A mask operator gets the booking mask even when the agent lacks right 0x40.
        return right || mask;
    default:
        return false;
    }
}

CString RowCaption(const SExportRightsContext& context, const SRightRow& row)
{
    if (row.right == kBosysRight && !context.bosysName.IsEmpty())
        return context.bosysName;
    return CExportTargetTable::Caption(context, row.caption);
}

// The special single targets of two tour operators; nullopt for any other.
std::optional<int> SpecialOperatorType(const CString& tourOperator, bool ignoreCase)
{
    // The combo box compares exactly and the menu ignores case, so "buy" is special only for the
    // menu.
    auto is = [&](const wchar_t* code) {
        return ignoreCase ? tourOperator.CompareNoCase(code) == 0 : tourOperator == code;
    };
    if (is(L"BUY"))
        return 6;
    if (is(L"SPT"))
        return 7;
    return std::nullopt;
}

void AddMidOffices(
    const SExportRightsContext& context, const CString& tourOperator, std::vector<SExportTargetEntry>& entries)
{
    if (context.midOfficeClients == 0 ||
        (context.features & (CExportTargetTable::kIrisOnly | CExportTargetTable::kIrisWithMasks)) == 0)
        return;
    const DWORD moMask = MidOfficeMask(context, tourOperator);
    for (const SMidOfficeRow& row : kMidOffices) {
        // A mid-office needs its bit on both sides: with clients 3 and operator mask 2, only type
        // 22 is added.
        if ((context.midOfficeClients & row.bit) == 0 || (moMask & static_cast<DWORD>(row.bit)) == 0 ||
            !CanOffer(context, row.exportType))
            continue;
        CString caption = CExportTargetTable::Caption(context, row.caption);
        if (row.exportType == exporttype::kBosysIris && !context.bosysName.IsEmpty())
            caption = context.bosysName + L" - IRIS.plus";
        entries.push_back({row.exportType, caption});
    }
}

int IndexStartingWith(const std::vector<SExportTargetEntry>& entries, const CString& text)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Compares just the leading characters, so a short text also finds a longer caption that
        // begins with it; the earliest entry wins.
        if (entries[i].caption.Left(text.GetLength()).CompareNoCase(text) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

CString CExportTargetTable::Caption(const SExportRightsContext& context, UINT id)
{
    CString text = context.caption ? context.caption(id) : CString();
    // The placeholder keeps captions non-empty; an empty text would match the first entry in
    // IndexStartingWith.
    if (text.IsEmpty())
        text.Format(L"--- IDS(%d) ---", static_cast<int>(id));
    return text;
}

UINT CExportTargetTable::CaptionId(int exportType)
{
    // The three tables share no export type, so the order of the searches does not affect the
    // result.
    for (const SRightRow& row : kRights) {
        if (row.exportType == exportType)
            return row.caption;
    }
    for (const SIrisRow& row : kIrisRows) {
        if (row.irisType == exportType)
            return row.irisCaption;
    }
    for (const SMidOfficeRow& row : kMidOffices) {
        if (row.exportType == exportType)
            return row.caption;
    }
    return 0;
}

SExportTargetChoice CExportTargetTable::FillExportTargetCombo(
    const SExportRightsContext& context, const CString& tourOperator, bool withServiceCenter)
{
    SExportTargetChoice choice;
    // These markets get the default choice back: no entries, shown still true, used false.
    if (IsFranceOrBritain(context))
        return choice;
    // The semicolons force a match on the whole code: "AB" is not found in ";ABC;".
    if (context.bauEsp.Find(L";" + tourOperator + L";") >= 0) {
        choice.shown = false;
        return choice;
    }
    // The two special operators have only their own target, which has no channel here.
    if (SpecialOperatorType(tourOperator, false)) {
        choice.shown = false;
        return choice;
    }
    const bool mask = IsMask(context, tourOperator);
    const bool irisOnly = IsIris(context, tourOperator) && (context.features & kIrisOnly) != 0;
    for (const SRightRow& row : kRights) {
        if (!PlainRowOffered(context, row, mask, irisOnly, withServiceCenter) || !CanOffer(context, row.exportType))
            continue;
        choice.entries.push_back({row.exportType, RowCaption(context, row)});
        // The test for a negative index keeps the first preferred row; later preferred rows do not
        // displace it.
        if ((context.rights & row.Preference()) != 0 && row.right != 0 && choice.selected < 0)
            choice.selected = static_cast<int>(choice.entries.size()) - 1;
    }
    if (choice.selected < 0 && !choice.entries.empty())
        choice.selected = 0;
    choice.used = true;
    return choice;
}

bool CExportTargetTable::FillExportTargetList(
    const SExportRightsContext& context, const CString& tourOperator, SExportTargetChoice& choice)
{
    // Each of these exits leaves choice untouched. Installed mid-office clients let an agent
    // through without an IRIS-capable right, since AddMidOffices may still have entries to add.
    if (IsFranceOrBritain(context) || ((context.rights & kIrisCapableRights) == 0 && context.midOfficeClients == 0) ||
        IsMask(context, tourOperator) || !IsIris(context, tourOperator))
        return false;
    const DWORD irisMask = IrisMask(context, tourOperator);
    const CString key = L";" + tourOperator + L";";
    const bool listed = context.bauEsp.Find(key) >= 0;
    for (const SIrisRow& row : kIrisRows) {
        if ((context.rights & row.mask) == 0 || (irisMask & row.mask) == 0 ||
            (context.features & (kIrisOnly | kIrisWithMasks)) == 0 || !CanOffer(context, row.irisType))
            continue;
        const CString irisCaption = Caption(context, row.irisCaption);
        choice.entries.push_back({row.irisType, irisCaption});
        // There is no separate preference bit for IRIS.plus. For mask 0x400 the bit is 0x4000000,
        // and the branches below decide whether it means type 13 or 27.
        const bool preferred = (context.rights & (row.mask << 16)) != 0;
        const bool preferIris = (context.features & kIrisPreferred) != 0;
        // The new IRIS.plus entry is selected when it is preferred and either kIrisOnly or
        // kIrisPreferred is set. Under kIrisPreferred it also wins without a preference bit if it
        // is the second entry or the agency is special. A later row may overwrite the selection,
        // so here the last match wins, unlike in FillExportTargetCombo.
        if ((preferred && (context.features & kIrisOnly)) || (preferred && preferIris) ||
            (choice.entries.size() == 2 && preferIris) || (context.specialAgency && preferIris)) {
            choice.selected = IndexStartingWith(choice.entries, irisCaption);
        } else if (preferred && (context.features & kIrisWithMasks) && !listed) {
            // Both forms are on offer, so the preference stays with the plain one; if no caption
            // matches, the earlier selection is kept.
            const int plain = IndexStartingWith(choice.entries, Caption(context, row.plainCaption));
            if (plain >= 0)
                choice.selected = plain;
        } else if (preferred && listed) {
            // A listed operator got no plain entries from FillExportTargetCombo, so the preference
            // goes to the IRIS.plus entry.
            choice.selected = IndexStartingWith(choice.entries, irisCaption);
        }
    }
    AddMidOffices(context, tourOperator, choice.entries);
    // Mid-office entries set no selection of their own; one is preselected only through this
    // fallback, when it comes first.
    if (choice.entries.size() == 1 || choice.selected < 0)
        choice.selected = choice.entries.empty() ? -1 : 0;
    // Brings back a combo box that FillExportTargetCombo hid for a listed operator.
    if (!choice.entries.empty())
        choice.shown = true;
    // True once the checks at the top are passed, even if no row qualified.
    return true;
}

std::vector<SExportTargetEntry> CExportTargetTable::MenuEntries(
    const SExportRightsContext& context, const CString& tourOperator)
{
    std::vector<SExportTargetEntry> entries;
    if (SpecialOperatorType(tourOperator, true))
        return entries;
    const bool mask = IsMask(context, tourOperator);
    const bool iris = IsIris(context, tourOperator);
    const DWORD irisMask = iris ? IrisMask(context, tourOperator) : 0;
    const bool irisOnly = iris && (context.features & kIrisOnly) != 0;
    // Exactly one of the two bits must be set for IRIS.plus items: with both, the value equals
    // neither constant in the test below.
    const DWORD irisChoice = context.features & (kIrisOnly | kIrisWithMasks);
    for (const SRightRow& row : kRights) {
        const bool offered = PlainRowOffered(context, row, mask, irisOnly, false);
        const SIrisRow* irisRow = IrisRowOfPlain(row.exportType);
        if (offered && (!irisOnly || irisRow == nullptr) && CanOffer(context, row.exportType))
            entries.push_back({row.exportType, RowCaption(context, row)});
        // Independent of whether the plain item was added, so an IRIS.plus item can stand alone in
        // its row's place. France and Britain lose only these items here, while their combo box
        // stays empty.
        if (irisRow != nullptr && !mask && !IsFranceOrBritain(context) && (context.rights & kIrisCapableRights) != 0 &&
            (irisChoice == kIrisOnly || irisChoice == kIrisWithMasks) && iris &&
            (context.rights & irisRow->mask) != 0 && (irisMask & irisRow->mask) != 0 &&
            CanOffer(context, irisRow->irisType))
            entries.push_back({irisRow->irisType, Caption(context, irisRow->irisCaption)});
    }
    AddMidOffices(context, tourOperator, entries);
    return entries;
}

int CExportTargetTable::DefaultExportType(DWORD rights, DWORD serverRights)
{
    // Bit i of the word → export type; bit 14 is the bosys right.
    auto typeOfBit = [](int bit) {
        switch (bit) {
        case 2:
            return 1;
        case 3:
            return 23;
        case 5:
            return 3;
        case 6:
            return 100;
        case 8:
            return 9;
        case 9:
            return 12;
        case 10:
            return 13;
        case 11:
            return 15;
        case 14:
            return 20;
        default:
            return 0;
        }
    };
    int serverDefault = 0;
    for (int bit = 0; bit < 15; ++bit) {
        // The agent's lowest preference bit ends the search, even at a bit that maps to 0: 0x80000
        // is bit 3 and gives 23. The server's value is overwritten as the loop climbs, so its
        // highest bit counts: 0x4040000 has bits 2 and 10 and gives 13.
        if (rights & (1u << (bit + 16)))
            return typeOfBit(bit);
        if (serverRights & (1u << (bit + 16)))
            serverDefault = typeOfBit(bit);
    }
    if (serverDefault > 0)
        return serverDefault;
    // Without any preference the lowest right with a type decides: rights 0x24 has bits 2 and 5
    // and gives 1.
    for (int bit = 1; bit < 15; ++bit) {
        if ((rights & (1u << bit)) && typeOfBit(bit) != 0)
            return typeOfBit(bit);
    }
    return 0;
}

std::optional<int> CExportTargetTable::IrisFallback(int exportType, DWORD operatorIrisMask)
{
    for (const SIrisRow& row : kIrisRows) {
        // Type 27 needs mask 0x400: if the operator has it, the type stands; if not, plain type 13
        // is returned.
        if (row.irisType == exportType)
            return (operatorIrisMask & row.mask) != 0 ? std::nullopt : std::optional<int>(row.plainType);
    }
    return std::nullopt;
}
