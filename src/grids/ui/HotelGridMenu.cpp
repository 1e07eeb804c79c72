/*
 * Turns a right click on a hotel row into a popup menu and carries out the chosen command. ShowAt
 * drives the path: it settles the selection, lets CreateMenu assemble the items, waits for the
 * choice and hands its id to RunCommand, which passes it on to one handler. Menu and handlers
 * share only the command id and the clicked row; a handler for several hotels asks TargetRows
 * again, so the selection has to stay as it was when the menu was built. The colour commands read
 * the hotel-to-colour map from the context's reference data, and saving it to the server goes
 * through the global request buffers.
 */
#include "grids/ui/HotelGridMenu.h"

#include <cerrno>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <wx/utils.h>

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "common/ShellExecute.h"
#include "grids/GridsStringIds.h"
#include "net/SessionIdParameter.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "common/TextHelpers.h"
#include "application/GridsContext.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridAppContext.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridViewHost.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/StdGrid.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "offers/SCTransferItems.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBarBase.h"

namespace {

constexpr UINT kInformationIcon = 0x40;
constexpr UINT kErrorIcon = 0x10;
constexpr int kShowNormal = 5;  // SW_SHOW
constexpr int kSwatchSize = 14;

// Bits of the words the menu reads (see common/SwitchBits.h for the words).
constexpr DWORD kFeature0ServiceCenter = Feature0::ServiceCenter;
constexpr DWORD kFeature1ColourGroups = 0x8;
constexpr DWORD kFeature1AgencyTags = 0x800000;
constexpr DWORD kFeature1WorldMap = 0x4000000;
constexpr DWORD kSwitch0ServiceCenterHoldsOffers = 0x20000;

// The travel type is compared as text in some places and as a number in others, so this constant
// and the next must keep the same value.
constexpr const wchar_t* kHolidayHomes = L"655";
constexpr int kHolidayHomesCode = 655;
// The column of the regions grid that holds the region number.
constexpr int kRegionsGridRegionColumn = 9;

// Reads the leading digits of a key and stops at the first other character: "4711;2" gives 4711.
// An empty or non-numeric key gives 0, which the colour and tag-dialog code takes as "no hotel
// number".
int HotelNumberOf(const CString& key)
{
    return static_cast<int>(std::wcstol(key.GetString(), nullptr, 10));
}

// A menu label shows "&" as a mnemonic mark unless it is doubled.
wxString MenuLabel(const CString& text)
{
    return ToWx(EscapeMnemonics(text));
}

// Escaping works on bytes, so the text becomes UTF-8 first and is widened again afterwards to fit
// the wide URL.
CString QueryValue(const CString& text)
{
    std::string escaped;
    UrlEncode(WideToUtf8(text.Std()), escaped);
    return CString(Utf8ToWide(escaped));
}

wxBitmap Swatch(COLORREF colour)
{
    wxBitmap bitmap(kSwatchSize, kSwatchSize);
    wxMemoryDC dc(bitmap);
    dc.SetBrush(wxBrush(ToWxColour(colour)));
    dc.SetPen(*wxGREY_PEN);
    dc.DrawRectangle(0, 0, kSwatchSize, kSwatchSize);
    // The bitmap has to leave the device context before it is returned, because wx does not allow
    // a bitmap to be used elsewhere while it is still selected into one.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

const ISearchTagStore& StoreOf(EHotelTagStore store)
{
    return HotelGridTags().Store(store);
}

}  // namespace

// Both members are references, the context being the grid's own, so the grid must outlive this
// object.
CHotelGridMenu::CHotelGridMenu(CStdGrid& grid)
    : m_grid(grid)
    , m_context(grid.Context())
{ }

CHotelGridMenu::~CHotelGridMenu() = default;

// Without an owner bar the text is empty and matches no travel type, so the menu is then built as
// for something other than holiday homes.
CString CHotelGridMenu::TravelTypeText() const
{
    const COfferDlgBarBase* bar = m_grid.GetOwnerBar();
    return bar != nullptr ? bar->GetPortText() : CString();
}

std::vector<int> CHotelGridMenu::TargetRows(int row) const
{
    std::vector<int> rows = m_grid.Model().GetSelectedRows(false);
    // With two or more rows selected the clicked row does not count: rows 3 and 5 selected and a
    // click on 8 gives 3 and 5. With none or one selected, the click wins and the result is just
    // 8.
    if (rows.size() <= 1)
        return {row};
    return rows;
}

// ---- building the menu -------------------------------------------------------------------------

std::unique_ptr<wxMenu> CHotelGridMenu::CreateMenu(int row, int col)
{
    // Data rows are numbered from 1 to GetRowCount() inclusive, so row 0 and rows past the end get
    // no menu.
    if (row < 1 || row > m_grid.Model().GetRowCount())
        return nullptr;
    const int targetCount = static_cast<int>(TargetRows(row).size());
    const CString travelType = TravelTypeText();
    auto menu = std::make_unique<wxMenu>();
    if (targetCount == 1) {
        menu->Append(CmdHotelInfo,
            MenuLabel(LoadAppText(travelType == kHolidayHomes ? IDS_HOTELMENU_OBJECT_INFO : IDS_HOTELMENU_HOTEL_INFO)));
        // The world map needs its feature bit and is not offered for holiday homes, which keep the
        // information item under another caption.
        if ((GridApp::FeatureWord1(m_context) & kFeature1WorldMap) != 0 && travelType != kHolidayHomes)
            menu->Append(CmdWorldMap, MenuLabel(LoadAppText(IDS_HOTELMENU_WORLD_MAP)));
        menu->AppendSeparator();
    }
    AppendServiceCenterItems(*menu, targetCount);

    // The clip lookup stands last in the condition, so it runs only for a single hotel of these
    // two travel types outside that mode. PostImageClip looks the id up again when the command
    // runs.
    if ((travelType == L"654" || travelType == L"653") && targetCount == 1 && !m_context.IsOrvadoMode(false) &&
        m_context.GetGiataImageClipId(m_grid.Model().GetValue(row, HotelCol::Key)) > 0) {
        menu->Append(CmdImageClip, MenuLabel(LoadAppText(IDS_HOTELMENU_IMAGE_CLIP)));
        menu->AppendSeparator();
    }
    const COfferDlgBarBase* bar = m_grid.GetOwnerBar();
    // A grid without an owner bar still gets the colour groups; only a bar set to holiday homes
    // takes them away, just as ApplyHotelColours leaves such a grid unpainted.
    if ((GridApp::FeatureWord1(m_context) & kFeature1ColourGroups) != 0 &&
        (bar == nullptr || bar->GetPort() != kHolidayHomesCode)) {
        AppendColourGroupMenu(*menu);
        menu->AppendSeparator();
    }
    AppendTagItems(*menu, row, targetCount);
    AppendCopyItems(*menu, row, col);
    menu->Append(CmdCancel, MenuLabel(LoadAppText(IDS_TAB_MENU_CANCEL)));
    return menu;
}

// The items appear with the feature bit or in the UK market. The UK gets them even without the
// bit, but never the unmark item.
void CHotelGridMenu::AppendServiceCenterItems(wxMenu& menu, int targetCount) const
{
    const bool uk = (m_context.Switches().m_dwSwitches2 & Switch1::MarketUk) != 0;
    if ((GridApp::FeatureWord0(m_context) & kFeature0ServiceCenter) == 0 && !uk)
        return;
    menu.Append(CmdServiceCenter, MenuLabel(LoadAppText(IDS_MENU_SERVICECENTER)));
    // Above the limit the mark item stays visible but disabled, and its caption changes to the one
    // for the limit: 5 hotels can be marked, 6 cannot.
    const bool tooMany = targetCount > kMaxServiceCenterHotels;
    menu.Append(CmdServiceCenterMark, MenuLabel(LoadAppText(tooMany ? IDS_MENU_SC_MAX5 : IDS_MENU_SC_MARK)))
        ->Enable(!tooMany);
    if (!uk) {
        menu.Append(CmdServiceCenterUnmark, MenuLabel(LoadAppText(IDS_MENU_SC_UNMARK)))
            ->Enable((m_context.Switches().m_dwSwitches & kSwitch0ServiceCenterHoldsOffers) != 0);
    }
    menu.AppendSeparator();
}

void CHotelGridMenu::AppendColourGroupMenu(wxMenu& menu) const
{
    const SReferenceData defaults;
    const COLORREF(&colours)[4] = m_context.ReferenceData().m_markColors;
    // The raw pointers are handed over to wx: each entry belongs to the submenu once appended, and
    // AppendSubMenu below gives the submenu to the parent menu. Nothing here may delete them.
    auto* groups = new wxMenu;
    const struct
    {
        int command;
        UINT text;
        int group;
    } colourItems[] = {
        {CmdColourGroup1, IDS_HOTELMENU_GROUP1, CHotelColorGroups::Group1},
        {CmdColourGroup2, IDS_HOTELMENU_GROUP2, CHotelColorGroups::Group2},
        {CmdColourBoth, IDS_HOTELMENU_GROUP12, CHotelColorGroups::BothGroups},
    };
    for (const auto& item : colourItems) {
        auto* entry = new wxMenuItem(groups, item.command, MenuLabel(LoadAppText(item.text)));
        // The bitmap is set before the item joins the menu, because not every wx platform picks up
        // one that is set later. The group number serves as the index into the mark colours.
        entry->SetBitmap(Swatch(colours[item.group]));
        groups->Append(entry);
    }
    groups->AppendSeparator();
    groups->Append(CmdColourRemove, MenuLabel(LoadAppText(IDS_HOTELMENU_REMOVE_FROM_GROUPS)));
    groups->AppendSeparator();
    groups->Append(CmdColourExport, MenuLabel(LoadAppText(IDS_HOTELMENU_GROUPS_EXPORT)));
    groups->Append(CmdColourImport, MenuLabel(LoadAppText(IDS_HOTELMENU_GROUPS_IMPORT)));
    groups->AppendSeparator();
    groups->Append(CmdColourSave, MenuLabel(LoadAppText(IDS_HOTELMENU_GROUPS_SAVE)));
    menu.AppendSubMenu(groups, MenuLabel(LoadAppText(IDS_HOTELMENU_COLOUR_GROUPS)));
}

// Agency tags need both the agent's session setting and the feature bit, hotel tags only their
// feature bit. The clicked row's hotel number matters only when there is a single target.
void CHotelGridMenu::AppendTagItems(wxMenu& menu, int row, int targetCount) const
{
    const bool agencyTags =
        m_context.Agent().m_session.IsAgvHandling2() && (GridApp::FeatureWord1(m_context) & kFeature1AgencyTags) != 0;
    const bool hotelTags = (GridApp::FeatureWord1(m_context) & Feature1::HotelTags) != 0;
    const int iff = HotelNumberOf(m_grid.Model().GetValue(row, HotelCol::Key));

    // One store's part: a submenu of its first tags for a single hotel, else the plain item.
    const auto appendStore = [&](EHotelTagStore store, UINT caption, int plainCommand, int firstTagCommand) {
        const ISearchTagStore& tags = StoreOf(store);
        // Check marks describe the tags of one hotel, so several targets get only the plain item
        // that opens the dialog for all of them.
        if (targetCount != 1) {
            menu.Append(plainCommand, MenuLabel(LoadAppText(caption)));
            return;
        }
        const std::vector<DWORD> carried = HotelGridTags().GetObjectTags(store, iff);
        auto* submenu = new wxMenu;
        // With 14 defined tags, positions 0 to 9 become check items and the other four are reached
        // through the plain command at the end of the submenu.
        const int shown = std::min(tags.GetDefinedTagCount(), kMaxTagItems);
        for (int position = 0; position < shown; ++position) {
            const DWORD tag = tags.GetDefinedTagAt(position);
            CString text = tags.GetTagText(tag);
            if (text.IsEmpty())
                text = LoadAppText(IDS_HOTELMENU_TAG_UNKNOWN);
            // The item id carries the tag's position, not the tag itself: the first id plus 3
            // stands for the fourth defined tag. ToggleTag reverses this sum, so both must count
            // in the same store order.
            submenu->AppendCheckItem(firstTagCommand + position, MenuLabel(text));
            submenu->Check(firstTagCommand + position, std::find(carried.begin(), carried.end(), tag) != carried.end());
        }
        submenu->AppendSeparator();
        submenu->Append(plainCommand, MenuLabel(LoadAppText(IDS_HOTELMENU_MORE_TAGS)));
        menu.AppendSubMenu(submenu, MenuLabel(LoadAppText(caption)));
    };

    if (agencyTags) {
        // With no agency tag defined there is nothing to tick, so the item leads to the settings
        // instead of a submenu.
        if (StoreOf(EHotelTagStore::Agency).GetDefinedTagCount() == 0)
            menu.Append(CmdAgencyTagSettings, MenuLabel(LoadAppText(IDS_AGENCY_TAGS_CAPTION)));
        else
            appendStore(EHotelTagStore::Agency, IDS_AGENCY_TAGS_CAPTION, CmdAgencyTags, CmdAgencyTagFirst);
    }
    if (hotelTags)
        appendStore(EHotelTagStore::Hotel, IDS_GRIDVIEW_TAGS, CmdHotelTags, CmdHotelTagFirst);
    if (agencyTags || hotelTags)
        menu.AppendSeparator();
}

void CHotelGridMenu::AppendCopyItems(wxMenu& menu, int row, int col) const
{
    const CString& value = m_grid.Model().GetValue(row, col);
    const bool agencyKl = m_context.Agent().m_strAgencyName == L"KL";
    // An empty cell offers nothing to copy. The hotel key can be copied by everyone, other columns
    // only under the one agency name tested above.
    if (!value.IsEmpty() && (col == HotelCol::Key || agencyKl)) {
        CString text;
        // The loaded text is itself the format string, so both texts need exactly one placeholder,
        // for a wide string. MenuLabel runs on the finished text and so also doubles an "&" that
        // came from the cell.
        text.Format(LoadAppText(col == HotelCol::Key ? IDS_HOTELMENU_COPY_IFF : IDS_GRID_COPY_VALUE).GetString(),
            value.GetString());
        menu.Append(CmdCopyValue, MenuLabel(text));
        menu.AppendSeparator();
    }
    if ((m_context.Switches().m_dwSwitches & Switch0::GridToClipboard) != 0)
        menu.Append(CmdCopyGrid, MenuLabel(LoadAppText(IDS_GRID_COPY_ALL)));
}

void CHotelGridMenu::ShowAt(int row, int col, const wxPoint& point)
{
    // Decided once, before SelectRow changes the selection, and used again after the popup has
    // closed.
    const bool single = TargetRows(row).size() == 1;
    if (single)
        m_grid.SelectRow(row);
    const std::unique_ptr<wxMenu> menu = CreateMenu(row, col);
    if (!menu)
        return;
    // This call waits until the popup closes and returns the chosen id instead of sending a menu
    // event; dismissing the menu gives wxID_NONE.
    const int choice = m_grid.GetGridWindow()->GetPopupMenuSelectionFromUser(*menu, point);
    if (single) {
        // Puts the selection back on the clicked row before the command runs, since its handler
        // asks TargetRows for the rows to work on.
        m_grid.Model().SelectRows(row, row, true);
        m_grid.RedrawAll();
    }
    // A dismissed menu is run as CmdCancel, which has no case of its own and falls through the
    // range test in the default branch without effect.
    RunCommand(choice == wxID_NONE ? CmdCancel : choice, row, col);
}

// ---- the commands ------------------------------------------------------------------------------

void CHotelGridMenu::RunCommand(int command, int row, int col)
{
    // Checked here too, because RunCommand is public and can be called with a row that never
    // passed through CreateMenu.
    if (row < 1 || row > m_grid.Model().GetRowCount())
        return;
    COfferDlgBarBase* bar = m_grid.GetOwnerBar();
    switch (command) {
    case CmdHotelInfo:
        // Only a CGridView2 can send the hotel information; for another kind of grid the command
        // does nothing.
        if (auto* hotels = dynamic_cast<CGridView2*>(&m_grid))
            hotels->SendHotelInfo(row);
        break;
    case CmdWorldMap:
        OpenWorldMap(row);
        break;
    case CmdServiceCenter:
        // Posted rather than sent, so the menu command finishes before the bar handles the
        // message.
        if (bar != nullptr)
            PostMessage(bar->GetSafeHwnd(), UM_SHOWSERVICECENTER, 0, 0);
        break;
    case CmdServiceCenterMark:
        MarkForServiceCenter(row);
        break;
    case CmdServiceCenterUnmark:
        if (Ask(IDS_SC_UNMARK_QUESTION) && bar != nullptr)
            bar->RunSCTransfer();
        break;
    case CmdImageClip:
        PostImageClip(row);
        break;
    case CmdHotelTags:
    case CmdAgencyTags:
        OpenTagsDialog(command, row);
        break;
    case CmdAgencyTagSettings:
        HotelGridTags().OpenAgencyTagSettings(m_grid.GetGridWindow());
        break;
    case CmdColourGroup1:
    case CmdColourGroup2:
    case CmdColourBoth:
    case CmdColourRemove:
        ApplyColourToRows(command, row);
        break;
    case CmdColourExport:
        if (const auto file = ChooseFile(true))
            ExportColorGroups(*file);
        break;
    case CmdColourImport:
        if (const auto file = ChooseFile(false))
            ImportColorGroups(*file);
        break;
    case CmdColourSave:
        if (Ask(IDS_HOTELMENU_GROUPS_SAVE_QUESTION))
            SaveColorGroups();
        break;
    case CmdCopyValue:
        // Copies the cell's plain value, without the caption and the doubled "&" of the menu
        // label.
        m_context.CopyToClipboard(m_grid.Model().GetValue(row, col), m_grid.GetSafeHwnd());
        break;
    case CmdCopyGrid:
        m_grid.CopyAllToClipboard();
        break;
    default:
        // Tag commands are recognised by range, ten ids for each store. The ranges start 100
        // apart, so kMaxTagItems may grow to 100 before hotel and agency ids overlap.
        if ((command >= CmdHotelTagFirst && command < CmdHotelTagFirst + kMaxTagItems) ||
            (command >= CmdAgencyTagFirst && command < CmdAgencyTagFirst + kMaxTagItems))
            ToggleTag(command, row);
        break;
    }
}

std::optional<std::filesystem::path> CHotelGridMenu::ChooseFile(bool save) const
{
    // A chooser that has been set replaces the dialog entirely; its path is returned as it is,
    // without the extension added below.
    if (m_fileChooser)
        return m_fileChooser(save);
    const long style = save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(m_grid.GetGridWindow(), wxEmptyString, wxEmptyString, "HotelColors.txt",
        ToWx(LoadAppText(IDS_HOTELMENU_FILE_FILTER)), style);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    std::filesystem::path file(dialog.GetPath().ToStdWstring());
    // A name typed without an extension gets one when saving, so "groups" becomes "groups.txt".
    // When opening, the chosen name must stay untouched, as it names an existing file.
    if (save && !file.has_extension())
        file += ".txt";
    return file;
}

bool CHotelGridMenu::Ask(UINT textId) const
{
    const CString text = LoadAppText(textId);
    if (m_question)
        return m_question(text);
    return wxMessageBox(ToWx(text), ToWx(ApplicationNameText()), wxYES_NO | wxICON_QUESTION, m_grid.GetGridWindow()) ==
        wxYES;
}

void CHotelGridMenu::OpenWorldMap(int row) const
{
    CString url;
    // When the directory yields no address the command ends silently.
    if (!CUrlDirectory::Instance().GetUrl(
            URLID_PAGES_FORWARD, url, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage))
        return;
    // This parameter opens the query with "?", which is why the hotel number can follow with "&";
    // the order of these lines matters.
    url += L"?target=weltkarte";
    AppendSessionId(url, m_context.Agent().SessionId());
    // Sends the whole key as the cell holds it, escaped, rather than the number HotelNumberOf
    // would read from it.
    url += L"&IFF=" + QueryValue(m_grid.Model().GetValue(row, HotelCol::Key));
    ShellExecuteAndLog(m_grid.GetSafeHwnd(), L"open", url, CString(), CString(), kShowNormal);
}

void CHotelGridMenu::PostImageClip(int row) const
{
    COfferDlgBarBase* bar = m_grid.GetOwnerBar();
    auto* hotels = dynamic_cast<CGridView2*>(&m_grid);
    if (bar == nullptr || hotels == nullptr)
        return;
    const int clip = m_context.GetGiataImageClipId(m_grid.Model().GetValue(row, HotelCol::Key));
    if (clip <= 0)
        return;
    CString params;
    hotels->AppendGiataParamsOf(row, params, clip);
    // The message carries the address of a local string. SendMessage returns only after the
    // handler has finished, so the string is still alive; posting would leave the receiver with a
    // dangling pointer. The receiver must not keep the address.
    SendMessage(bar->GetSafeHwnd(), UM_SHOWIMAGECLIP, reinterpret_cast<WPARAM>(&params), 0);
}

void CHotelGridMenu::MarkForServiceCenter(int row) const
{
    COfferDlgBarBase* bar = m_grid.GetOwnerBar();
    ISearchBarFrame* frame = bar != nullptr ? bar->GetFrame() : nullptr;
    // A missing bar also ends up here as a null frame, so past this check `bar` can be used
    // without another test.
    if (frame == nullptr) {
        WriteApplicationLog(L"GW2 - ServiceCenter: no main window for the hotels' records");
        GridApp::ShowMessage(m_context, LoadAppText(IDS_SC_TRANSFER_INTERNAL_ERROR), kErrorIcon);
        return;
    }
    auto* regions = dynamic_cast<CStdGrid*>(frame->GetResultGrid(GridKind::Regions));
    if (regions == nullptr) {
        WriteApplicationLog(L"GW2 - ServiceCenter: no regions grid for the hotels' records");
        // Without a regions grid the reason always goes to the log, but the user sees a message
        // only in debug mode.
        if ((m_context.Switches().m_dwSwitches & Switch0::DebugMode) != 0)
            GridApp::ShowMessage(m_context, LoadAppText(IDS_SC_TRANSFER_NO_REGIONS), kErrorIcon);
        return;
    }
    // What every hotel's record shares: the region, the persons, the customer and the travel type.
    COfferRecord templ;
    regions->FillOfferRecord(templ, 0);
    // These fields are set after the regions grid has filled the record, so they replace whatever
    // it put there.
    templ.personen = bar->GetPersonsParam(CString(), 1);
    templ.kunde = frame->CurrentCustomerTabCaption();
    templ.port = bar->GetPort();
    const bool holidayHomes = TravelTypeText() == kHolidayHomes;
    std::vector<SCTransferRow> items;
    for (const int target : TargetRows(row)) {
        CString code = m_grid.Model().GetValue(target, HotelCol::Key);
        // For holiday homes only the part before the first semicolon is the code: "4711;2" becomes
        // "4711". Other travel types keep the key whole.
        if (holidayHomes && code.Find(L';') >= 0)
            code = code.Left(code.Find(L';'));
        items.push_back(CSCTransferItems::HotelRow(m_grid.Model().GetValue(target, HotelCol::Name), code, templ));
    }
    // Taken before the vector is moved into the call below, where its size could no longer be
    // relied on.
    const int count = static_cast<int>(items.size());
    CGetHotelForSDruck dialog(m_context.OffersContext(), nullptr);
    // The dialog opens only when its setup returns 1; no rows or another result leads to the error
    // message instead.
    if (count > 0 && dialog.InitFromRows(bar, std::move(items), count, templ, CSCTransferItems::kModeHotels) == 1)
        dialog.DoModal();
    else
        GridApp::ShowMessage(m_context, LoadAppText(IDS_OFFER_EXPORT_ERROR), kErrorIcon);
}

// Finds the regions grid through the shared view host, not through the owner bar, and gives 0 when
// either the host or the grid is missing.
int CHotelGridMenu::RegionNumber() const
{
    IGridViewHost* host = CGridView::GetHost();
    CStdGrid* regions = host != nullptr ? host->GetGrid(GridKind::Regions) : nullptr;
    return regions != nullptr ? regions->GetCellInt(kRegionsGridRegionColumn, 0) : 0;
}

void CHotelGridMenu::OpenTagsDialog(int command, int row)
{
    const EHotelTagStore store = command == CmdHotelTags ? EHotelTagStore::Hotel : EHotelTagStore::Agency;
    std::vector<int> iffs;
    for (const int target : TargetRows(row)) {
        const int iff = HotelNumberOf(m_grid.Model().GetValue(target, HotelCol::Key));
        // Rows without a hotel number are dropped and repeated hotels are taken once: keys 100,
        // 100, 205 and an empty one give 100 and 205, in row order.
        if (iff > 0 && std::find(iffs.begin(), iffs.end(), iff) == iffs.end())
            iffs.push_back(iff);
    }
    if (iffs.empty())
        return;
    // The name is passed only when one distinct hotel is left; for several it stays empty.
    const CString name = iffs.size() == 1 ? m_grid.Model().GetValue(row, HotelCol::Name) : CString();
    if (HotelGridTags().OpenTagsDialog(store, RegionNumber(), iffs, name, m_grid.GetGridWindow()))
        m_grid.RedrawAll();
}

void CHotelGridMenu::ToggleTag(int command, int row)
{
    // Agency ids lie above the hotel ids, so one comparison tells the store. Subtracting that
    // store's first id then gives the tag's position in the defined order.
    const bool hotelStore = command < CmdAgencyTagFirst;
    const EHotelTagStore store = hotelStore ? EHotelTagStore::Hotel : EHotelTagStore::Agency;
    const int position = command - (hotelStore ? CmdHotelTagFirst : CmdAgencyTagFirst);
    const ISearchTagStore& tags = StoreOf(store);
    // The position is tested before it is used to fetch a tag, as fewer tags may be defined than
    // the id range allows. Toggling is also refused for several rows, since it starts from one
    // hotel's tags.
    if (position >= tags.GetDefinedTagCount() || TargetRows(row).size() != 1)
        return;
    const int iff = HotelNumberOf(m_grid.Model().GetValue(row, HotelCol::Key));
    const std::vector<DWORD> carried = HotelGridTags().GetObjectTags(store, iff);
    std::set<DWORD> changed(carried.begin(), carried.end());
    const DWORD tag = tags.GetDefinedTagAt(position);
    // erase returns how many elements it removed, so 0 means the hotel did not carry the tag and
    // it is added. From tags 4 and 9, toggling 9 leaves 4, while toggling 7 gives 4, 7 and 9.
    if (!changed.erase(tag))
        changed.insert(tag);
    wxBusyCursor wait;
    // The store receives the hotel's complete new set, not just the changed tag. The grid is
    // redrawn only after success.
    if (HotelGridTags().UpdateTagging(store, changed, RegionNumber(), iff))
        m_grid.RedrawAll();
    else
        GridApp::ShowMessage(m_context, LoadAppText(IDS_HOTELMENU_TAGS_SAVE_FAILED), kErrorIcon);
}

// ---- colour groups -----------------------------------------------------------------------------

void CHotelGridMenu::ApplyColourToRows(int command, int row)
{
    // This is a local copy of the map; the context gets the result in a single call after the
    // loop, not once per row.
    CHotelColorGroups::ColorMap colours = m_context.ReferenceData().m_hotelColors;
    CHotelColorGroups groups(colours, m_context.ReferenceData().m_markColors);
    const int lastCol = m_grid.Model().GetColCount();
    for (const int target : TargetRows(row)) {
        const int iff = HotelNumberOf(m_grid.Model().GetValue(target, HotelCol::Key));
        // A row without a hotel number cannot belong to a group and keeps its present background.
        if (iff <= 0)
            continue;
        COLORREF colour = 0;
        switch (command) {
        case CmdColourGroup1:
            colour = groups.AddToGroup(static_cast<UINT>(iff), CHotelColorGroups::Group1);
            break;
        case CmdColourGroup2:
            colour = groups.AddToGroup(static_cast<UINT>(iff), CHotelColorGroups::Group2);
            break;
        case CmdColourBoth:
            colour = groups.AddToBothGroups(static_cast<UINT>(iff));
            break;
        default:
            colour = groups.Remove(static_cast<UINT>(iff));
            break;
        }
        // The row is painted with the colour the group call returned, from the operator count to
        // the last column; the columns before it keep their own background.
        m_grid.Model().SetInterior(target, HotelCol::OperatorCount, target, lastCol, colour);
        m_grid.InvalidateCellRange(target, HotelCol::OperatorCount, target, lastCol);
    }
    m_context.StoreHotelColours(colours);
}

bool CHotelGridMenu::ExportColorGroups(const std::filesystem::path& file) const
{
    CHotelColorGroups::ColorMap colours = m_context.ReferenceData().m_hotelColors;
    const CHotelColorGroups groups(colours, m_context.ReferenceData().m_markColors);
    if (CHotelColorGroups::WriteExportFile(file, groups.FormatExport()))
        return true;
    // errno is read before anything else, because building the log text or writing it could
    // overwrite the value.
    const int error = errno;
    WriteApplicationLogWithError(L"Hotelfarben: Export nicht geschrieben: " + CString(file.wstring()), error);
    return false;
}

bool CHotelGridMenu::ImportColorGroups(const std::filesystem::path& file)
{
    const std::optional<CString> text = CHotelColorGroups::ReadImportFile(file);
    if (!text) {
        const int error = errno;
        WriteApplicationLogWithError(L"Hotelfarben: Import nicht lesbar: " + CString(file.wstring()), error);
        return false;
    }
    // The context takes in the text first, since the repaint reads the colours from its reference
    // data. True means that the file could be read; it says nothing about how many entries were
    // taken from it.
    m_context.ReadHotelColours(*text);
    ApplyHotelColours();
    return true;
}

void CHotelGridMenu::ApplyHotelColours()
{
    const COfferDlgBarBase* bar = m_grid.GetOwnerBar();
    CGridModel& model = m_grid.Model();
    if (model.GetRowCount() == 0 || (bar != nullptr && bar->GetPort() == kHolidayHomesCode))
        return;
    const auto& colours = m_context.ReferenceData().m_hotelColors;
    const COLORREF none = m_context.ReferenceData().m_markColors[CHotelColorGroups::NoGroup];
    const int lastCol = model.GetColCount();
    // The fill lock spans the whole loop and has to be released after it, so no early return may
    // be put in between.
    model.SetFillLock(true);
    for (int row = 1; row <= model.GetRowCount(); ++row) {
        // A key without a number is treated like a hotel in no group, so its row is painted with
        // the neutral colour too.
        const int iff = HotelNumberOf(model.GetValue(row, HotelCol::Key));
        const auto found = iff > 0 ? colours.find(static_cast<UINT>(iff)) : colours.end();
        // A hotel that left its groups loses its colour too, not only the ones that have one.
        model.SetInterior(row, HotelCol::OperatorCount, row, lastCol, found != colours.end() ? found->second : none);
    }
    model.SetFillLock(false);
}

// Only a saved outcome gives the success message. The other three share one error message for the
// agent and differ in the log line, which tells a refusal, an empty answer and no connection
// apart.
EHotelColorSave CHotelGridMenu::SaveColorGroups()
{
    const EHotelColorSave outcome = SendColorGroups();
    if (outcome == EHotelColorSave::Saved) {
        GridApp::ShowMessage(m_context, LoadAppText(IDS_HOTELMENU_COLOURS_SAVED), kInformationIcon);
        return outcome;
    }
    CString line = L"Hotelfarben speichern fehlgeschlagen: ";
    // SendColorGroups leaves a refusal's text in the global answer buffer, so it must be logged
    // before another request empties it. It passes through MaskSecretsForLog first.
    line += outcome == EHotelColorSave::Refused ? MaskSecretsForLog(g_strResponse)
        : outcome == EHotelColorSave::NoAnswer  ? CString(L"leere Antwort")
                                                : CString(L"keine Antwort");
    WriteApplicationLog(line);
    // Also without a connection: the agent must not take the groups for saved.
    GridApp::ShowMessage(m_context, LoadAppText(IDS_HOTELMENU_COLOURS_SAVE_FAILED), kErrorIcon);
    return outcome;
}

// Works on the global connection, request body and answer buffer, so it must not overlap with
// another request. The connection comes first, then path, body and headers, and last the request
// itself.
EHotelColorSave CHotelGridMenu::SendColorGroups() const
{
    RequestThreadData(nullptr, false, false);
    // The answer buffer holds the previous request's answer until this one delivers its own.
    g_strResponse.Empty();
    if (!g_sslConnection.Connect())
        return EHotelColorSave::Unreachable;
    CString path;
    CUrlDirectory::Instance().GetPath(
        URLID_API_LITTLEJOBS, path, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
    g_sslConnection.SetRequestPath(path.Std());
    CHotelColorGroups::ColorMap colours = m_context.ReferenceData().m_hotelColors;
    const CHotelColorGroups groups(colours, m_context.ReferenceData().m_markColors);
    g_strRequestBody = groups.FormatSaveBody(m_context.Agent().SessionId(), m_context.Program().m_strVersion);
    g_sslConnection.SetExtraHeaders((L"Content-Type: application/x-www-form-urlencoded\r\n" +
        GetBuiltInAuthorizationHeader() + L"\r\nHost: " + CString(g_sslConnection.m_strServerName))
                                        .Std());
    // RequestProc is called directly and not on a thread of its own, so the answer is complete
    // when it returns; 0 means success.
    const bool done = RequestProc(REQUEST_NO_WINDOW) == 0;
    // A failed request is judged with an empty text, so a partial answer left in the buffer has no
    // influence on the outcome.
    return CHotelColorGroups::CheckSaveAnswer(done, done ? g_strResponse : CString());
}
