/*
 * Maps an export type number to its name and to the channel that delivers it. Both lookups take
 * the number as given; the country comes in through EffectiveExportType, which folds the Merlin
 * types into 11 for PL. CanDeliverExport chains the two steps, type first and channel second.
 */
#include "export/ExportType.h"

#include <array>
#include <utility>

namespace {

// Type 26 has no row, so its name comes out as "unbekannt26".
constexpr std::array<std::pair<int, const wchar_t*>, 21> kNames{{
    {0, L"Merlin+Office"},
    {1, L"Merlin-Web"},
    {3, L"Amadeus+Vista"},
    {6, L"tessup_de"},
    {7, L"lorvin_de"},
    {9, L"BUMA"},
    {10, L"Amadeus+Vista-IRIS"},
    {11, L"MerlinPL"},
    {12, L"Airob"},
    {13, L"CETS"},
    {14, L"MySabre+merlin+IRIS"},
    {15, L"JackPlus"},
    {16, L"TAQ"},
    {17, L"JACKPLUS+IRIS"},
    {20, L"bosys"},
    {21, L"bosys+IRIS"},
    {22, L"Synccess+IRIS"},
    {23, L"Sabre_Shop_Holiday"},
    {24, L"Sabre_Shop_Holiday_IRIS"},
    {27, L"CETS-IRIS"},
    {100, L"KL-Buchungsmaske"},
}};

}  // namespace

void AppendExportTypeName(std::wstring& out, int exportType, const wchar_t* prefix)
{
    // Text already in out is kept. The null test is needed because appending a null pointer to a
    // std::wstring is undefined.
    if (prefix != nullptr)
        out += prefix;
    for (const auto& [type, name] : kNames) {
        if (type == exportType) {
            out += name;
            return;
        }
    }
    out += L"unbekannt" + std::to_wstring(exportType);
}

CString ExportTypeName(int exportType)
{
    std::wstring name;
    AppendExportTypeName(name, exportType, nullptr);
    return CString(name.c_str());
}

EExportChannel ExportChannelOf(int exportType)
{
    using namespace exporttype;
    switch (exportType) {
    case kMerlinWeb:
    case kSabreIris:
        return EExportChannel::TcpSabre;
    case kSellingPlatform:
    case kSellingPlatformIris:
        return EExportChannel::SellingPlatform;
    case kBuma:
        return EExportChannel::Dde;
    case kAirob:
        return EExportChannel::AirobPage;
    case kCets:
    case kCetsIris:
        return EExportChannel::Cets;
    case kJackPlus:
    case kJackPlusIris:
        return EExportChannel::JackPlus;
    case kTaq:
        return EExportChannel::TaqMask;
    case kBosys:
    case kBosysIris:
        return EExportChannel::TcpBosys;
    case kSynccessIris:
        return EExportChannel::TcpSynccess;
    case kSabreShopHoliday:
    case kSabreShopHolidayIris:
        return EExportChannel::TcpSabreHoliday;
    case kOwnBookingMask:
        return EExportChannel::OwnBookingMask;
    // Types such as 0, 11 and 26 end here, as do unknown numbers.
    default:
        return EExportChannel::None;
    }
}

bool IsTcpChannel(EExportChannel channel)
{
    // The list is explicit, so a new TCP channel has to be added here as well.
    return channel == EExportChannel::TcpSabre || channel == EExportChannel::TcpSabreHoliday ||
        channel == EExportChannel::TcpBosys || channel == EExportChannel::TcpSynccess;
}

bool IsPolishMerlinTarget(int exportType, const CString& country)
{
    // Type 14 is not included, so it keeps its own channel in PL.
    return country.CompareNoCase(L"PL") == 0 &&
        (exportType == exporttype::kMerlinOffice || exportType == exporttype::kMerlinWeb ||
            exportType == exporttype::kMerlinPl);
}

int EffectiveExportType(int exportType, const CString& country)
{
    return IsPolishMerlinTarget(exportType, country) ? exporttype::kMerlinPl : exportType;
}

bool CanDeliverExport(int exportType, const CString& country)
{
    // In PL type 1 becomes 11, which has no channel, so the result is false; elsewhere type 1 goes
    // over TcpSabre and the result is true.
    return ExportChannelOf(EffectiveExportType(exportType, country)) != EExportChannel::None;
}
