/*
 * Translates between the packed words and text that hold an agent's reservation systems and the
 * rows that can be edited. FromApp gathers the stored values and the constructor unpacks them;
 * Compose packs edited rows into a result without touching the application, and Apply then writes
 * that result out. The bit number ties everything together: it picks the listing bit, the
 * preference bit 16 higher, the label and the short-code field.
 */
#include "application/CrsSettings.h"

#include "application/OfferViewApp.h"
#include "application/ApplicationStringIds.h"
#include "common/UserSection.h"
#include "export/ExportStringIds.h"
#include "grids/GridsStringIds.h"
#include "net/PushOptionsToSession.h"
#include "platform/Profile.h"

namespace {

// Field `index` of a ";"-separated text; empty past its end.
CString FieldOf(const CString& text, int index)
{
    // For ";AB;;CD", index 1 gives "AB", 2 an empty text and 3 "CD"; index 4 runs out of
    // separators and is empty too.
    int start = 0;
    for (int field = 0; field < index; ++field) {
        const int separator = text.Find(L';', start);
        if (separator < 0)
            return CString();
        start = separator + 1;
    }
    const int end = text.Find(L';', start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

}  // namespace

CCrsSettings::CCrsSettings(DWORD allowedSystems, DWORD userSystems, const CString& shortCodes, DWORD features0)
    : m_userSystems(userSystems)
    , m_features0(features0)
{
    for (int bit = kFirstSystem; bit <= kLastSystem; ++bit) {
        if ((allowedSystems & (1u << bit)) == 0)
            continue;
        SCrsRow row;
        row.bit = bit;
        row.label = LabelOf(bit);
        row.listed = (userSystems & (1u << bit)) != 0;
        // System 3 is listed by 0x8 and preferred by 0x80000. The shifted 1 is unsigned because
        // system 15 reaches bit 31.
        row.preferred = (userSystems & (1u << (bit + 16))) != 0;
        if (ShowsShortCodes())
            row.shortCode = FieldOf(shortCodes, bit);
        m_rows.push_back(row);
    }
}

CCrsSettings CCrsSettings::FromApp(const COfferViewApp& app)
{
    const CSessionContext& session = app.Agent().m_session;
    const DWORD features0 = app.Switches().m_dwFeatures;
    CString shortCodes;
    if ((features0 & kNoShortCodes) == 0)
        shortCodes = CProfile::Instance().GetString(UserSection(app.Agent().m_strUserName), L"RSKuerzel");
    return CCrsSettings(session.GetBookingSystems(), session.GetReservationSystems(), shortCodes, features0);
}

UINT CCrsSettings::LabelOf(int bit)
{
    switch (bit) {
    case 1:
        return IDS_EXPORT_MERLIN_OFFICE;
    case 2:
        return IDS_EXPORT_MYSABRE_MERLIN;
    case 3:
        return IDS_EXPORT_SABRE_SHOP_HOLIDAYS;
    case 4:
        return IDS_CRS_START_WEB_CLIENT;
    case 5:
        return IDS_EXPORT_SELLING_PLATFORM;
    case 6:
        return IDS_OFFER_MENU_MASK;
    case 7:
        return IDS_CRS_START_WEB_BASIC;
    case 8:
        return IDS_EXPORT_BUMA;
    case 9:
        return IDS_EXPORT_AIROB;
    case 10:
        return IDS_EXPORT_CETS;
    case 11:
        return IDS_EXPORT_JACKPLUS;
    case 14:
        return IDS_EXPORT_BOSYS;
    // Systems 12, 13 and 15 end here; the constructor still builds their rows, with label 0.
    default:
        return 0;
    }
}

DWORD CCrsSettings::InitialExportChoice() const
{
    const DWORD stored = m_features0 & kExportBits;
    return ExportChoiceNeedsRepair() ? kExportAsk : stored;
}

bool CCrsSettings::ExportChoiceNeedsRepair() const
{
    // Two bits give four values but there are three choices; both bits set, 0x3000000, is the one
    // left over.
    return (m_features0 & kExportBits) == kExportBits;
}

CCrsSettings::SResult CCrsSettings::Compose(const std::vector<SCrsRow>& rows, DWORD exportChoice) const
{
    SResult result;
    // Closes field 0, which belongs to no system. The loop below closes fields 1 to 15 even for
    // unlisted systems, so field numbers stay equal to bit numbers when FieldOf reads them back.
    result.shortCodes = L";";
    for (const SCrsRow& row : rows) {
        // Preferring system 3 alone adds 0x80008 to the booking request bit and gives 0x80009.
        if (row.preferred)
            result.userSystems |= (1u << row.bit) | (1u << (row.bit + 16));
    }
    for (int bit = kFirstSystem; bit <= kLastSystem; ++bit) {
        for (const SCrsRow& row : rows) {
            if (row.bit != bit || !row.listed)
                continue;
            result.userSystems |= 1u << bit;
            if (ShowsShortCodes())
                result.shortCodes += row.shortCode;
        }
        result.shortCodes += L";";
    }
    result.exportChoice = exportChoice == kExportIris || exportChoice == kExportToma ? exportChoice : kExportAsk;
    return result;
}

bool CCrsSettings::Apply(COfferViewApp& app, const SResult& result, CPushOptionsToSession* pusher)
{
    const CString section = UserSection(app.Agent().m_strUserName);
    CProfile& profile = CProfile::Instance();
    bool written = profile.WriteString(section, L"RSKuerzel", result.shortCodes);
    app.MutableAgent().m_session.SetReservationSystems(result.userSystems);
    DWORD& features0 = app.MutableSwitches().m_dwFeatures;
    if ((features0 & kExportBits) != result.exportChoice) {
        // The call stands left of && so that it runs even when the first write failed.
        written = profile.WriteInt(section, L"ExportSell", static_cast<int>(result.exportChoice)) && written;
        // features0 refers to the application's own word, so this takes effect at once and the
        // push below sends the new value. Only the export bits change: 0x3000800 with "ask"
        // becomes 0x2000800.
        features0 = (features0 & ~kExportBits) | result.exportChoice;
    }
    if (pusher != nullptr) {
        // The pusher percent-encodes every value, so each ";" reaches the server as "%3B".
        pusher->SetOption(L"SID_rsysteme_user", std::to_wstring(result.userSystems));
        pusher->SetOption(L"SID_SpezFunktion", std::to_wstring(features0));
        pusher->SetOption(L"SID_RSKuerzel", result.shortCodes.Std());
    }
    // Comes last, when session and feature word already hold the new values; it is published even
    // if the profile refused a write.
    app.Notices().Publish(EAppNotice::AgentChanged);
    return written;
}
