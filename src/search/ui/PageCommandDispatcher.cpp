/*
 * Turns text commands from embedded web pages into actions on the search bar, its frame and the
 * application. Dispatch parses the text into a CPageCommand and chooses a handler by the context
 * number, which stands for the kind of page; the handler then compares the command word and reads
 * numbered fields. Commands that search fill the form through the helpers at the end and finish
 * with StartSearch, which posts the search message. The dispatcher keeps no state between
 * commands: that lives in the bar, the search context and the profile.
 */
#include "search/ui/PageCommandDispatcher.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "export/ExportTracker.h"
#include "export/ExportType.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/RequestService.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/MainWindow.h"
#include "application/SearchContext.h"
#include "net/ODR_MaskData.h"
#include "net/ODR_MidOffice.h"
#include "net/ODR_OfferData.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "offers/SCOfferBackuper.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/PageCommand.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/MyFrame.h"

namespace {

// Kind flags of the workspaces the commands open or activate.
constexpr DWORD kProPackageTabFlags = 0x40100;
constexpr DWORD kServiceCenterWorkspace = 0x40;
constexpr DWORD kBookingMaskWorkspace = 0x4001;
constexpr DWORD kWidgetBookingMaskWorkspace = 0x8000;
// Switch word 0: the hotel view is active (later "Hotel" tab commands are ignored).
constexpr DWORD kHotelViewActive = 0x4000;
// The export type that fills the program's own booking mask; Export sends the other types to the
// bar as a CRS request.
constexpr int kOwnBookingMaskExport = 100;
constexpr int kProPackageEntry = 14;
constexpr int kLittleJobsEntry = 32;
constexpr int kCarRentalExportEntry = 33;
constexpr UINT kOpenBookingMaskCommand = 32773;
constexpr UINT kCloseOverlayMessage = WM_USER + 17;
constexpr UINT_PTR kRefreshOffersTimer = 1;

// Shared by all dispatchers, as ShowMessage is static and is also called from outside the class.
// While it is empty, messages appear in a normal wxMessageBox.
std::function<void(const CString&)> g_messageBox;

CString Loaded(UINT id)
{
    CString text;
    LoadAppString(text, id);
    return text;
}

}  // namespace

CPageCommandDispatcher::CPageCommandDispatcher(COfferDlgBarBase& bar, ISearchContext& context)
    : m_bar(bar)
    , m_context(context)
{ }

CString CPageCommandDispatcher::Country() const
{
    return m_context.Agent().m_strCountry;
}

CString CPageCommandDispatcher::Language() const
{
    return m_context.Program().m_strLanguage;
}

DWORD CPageCommandDispatcher::SwitchWord() const
{
    return m_context.Switches().m_dwSwitches;
}

void CPageCommandDispatcher::SetMessageBox(std::function<void(const CString&)> show)
{
    g_messageBox = std::move(show);
}

void CPageCommandDispatcher::ShowMessage(const CString& text)
{
    if (g_messageBox)
        g_messageBox(text);
    else
        wxMessageBox(ToWx(text));
}

LRESULT CPageCommandDispatcher::Dispatch(int context, const wchar_t* text)
{
    // The one case that returns -1 here, and it leaves before anything is logged.
    if (text == nullptr)
        return -1;
    // Context -1 is a web tab's page shown in a widget. It is handled as context 3 with the origin
    // kept in a flag, which matters only for the booking-mask export.
    const bool fromWidget = context == -1;
    if (fromWidget)
        context = 3;
    const CPageCommand command{CString(text)};
    // Logged before the choice of handler, so commands that nobody handles can be found in the log
    // as well.
    Log(command.LogLine());
    switch (context) {
    case 1:
        return OnMap(command);
    case 2:
        return OnBookingPage(command);
    case 3:
        return OnWebTab(command, fromWidget);
    case 4:
        return OnNewsPanel(command);
    case 5:
        return OnSchoolHolidays(command);
    // The command word is not looked at: whatever arrives in this context closes the image clip
    // frame.
    case 6:
        m_bar.CloseImageClipFrame();
        return 1;
    case 7:
        return OnInformationBoard(command);
    default:
        return 1;
    }
}

// ---------------------------------------------------------------- contexts

LRESULT CPageCommandDispatcher::OnMap(const CPageCommand& command)
{
    ISearchBarFrame* frame = m_bar.GetFrame();
    if (m_bar.GetPort() == 655) {
        // The holiday-home map names a region by its id; the map stays open.
        const std::optional<int> regionId = CPageCommand::ReadNumber(command.Text());
        ISearchResultGrid* regions = frame != nullptr ? frame->GetResultGrid(0) : nullptr;
        // Three reasons to stop: no readable id, no region grid, or the region is already listed
        // and has just been selected. Only a region that is not in the list needs the new search
        // below.
        if (!regionId || regions == nullptr || regions->SelectRegionById(*regionId))
            return 1;
        // SetSelection needs an existing entry, hence the count check. It raises no selection
        // event in wxWidgets, so the message posted below is what starts the search.
        if (auto* combo = dynamic_cast<wxChoice*>(m_bar.FindWindow(BarId::Region)); combo && combo->GetCount() > 0)
            combo->SetSelection(0);
        // Set before the search is posted, so the grid knows the wanted region by the time new
        // results come in.
        regions->SetRegionToSelect(*regionId);
        // Posted and not sent: the search starts after this handler has returned.
        PostMessage(m_bar.GetSafeHwnd(), UM_STARTSEARCH, 0, 0);
        return 1;
    }
    if (command.Word() == L"KLVM_MAP_IFFORTE") {
        ISearchResultGrid* hotels = frame != nullptr ? frame->GetResultGrid(1) : nullptr;
        // When the command yields no place list the hotel grid is left as it is. The map popup
        // closes in either case, and also for other command words.
        if (const std::optional<CString> places = MapPlaceList(command); places && hotels != nullptr)
            hotels->SetMapPlaces(*places);
    }
    m_bar.CloseMapPopup();
    return 1;
}

LRESULT CPageCommandDispatcher::OnBookingPage(const CPageCommand& command)
{
    const CString word = command.Word();
    CMyFrame* frame = m_bar.BookingRequestFrame();
    if (word == L"KLVM_QUERVERGLEICH") {
        if (frame != nullptr) {
            // Counterpart of COfferFollowUps::OnExternalMessage, which may have disabled the
            // button while the page was loading.
            frame->EnableTransferButton(TRUE);
            if (const std::optional<SPageSize> size = ReadPageSize(command.Field(5)))
                frame->ResizeToContent(size->width, size->height);
        }
        const CString offerKey = command.Field(1);
        // The grid that started the comparison may no longer be available when the page answers,
        // so the stored pointer goes through LiveOffersGrid and the result is tested for null.
        ISearchResultGrid* grid = m_bar.LiveOffersGrid(m_bar.GetComparisonGrid());
        if (!offerKey.IsEmpty() && grid != nullptr) {
            // The stored grid is dropped before the row is updated, so a later command does not
            // find it in the bar again.
            m_bar.SetComparisonGrid(nullptr);
            grid->UpdateOfferRow(offerKey, command.Field(2));
        } else {
            // Without an offer key or a usable grid no single row can be updated; a timer on the
            // bar is started for 1000 ms instead.
            SetTimer(m_bar.GetSafeHwnd(), kRefreshOffersTimer, 1000);
        }
    } else if (word == L"KLVM_VAKANZ_CLOSE") {
        m_bar.CloseBookingRequestFrame();
    }
    return 1;
}

LRESULT CPageCommandDispatcher::OnWebTab(const CPageCommand& command, bool fromWidget)
{
    ISearchBarFrame* frame = m_bar.GetFrame();
    const CString word = command.Word();
    if (word == L"KLM_PROFIPACKTAB") {
        CString url;
        // The URL is looked up only when there is a frame to show it. Field 2 is appended to the
        // directory's URL and field 1 becomes the tab's title.
        if (frame != nullptr && CUrlDirectory::Instance().GetUrl(kProPackageEntry, url, Country(), Language()))
            frame->OpenWorkspaceTab(url + command.Field(2), command.Field(1), kProPackageTabFlags, TRUE);
    } else if (word == L"KLVM_NEWOFFERCOUNT") {
        // The second argument separates the two count commands: here the ServiceCenter is also
        // marked for a reload, while the delete command below only brings the local backup into
        // line.
        ServiceCenterCount(command.Field(1), true);
    } else if (word == L"KLVM_VOLLTEXTSUCHE") {
        return FullTextSearch(command);
    } else if (word == L"KL_SETTINGS_CLOSE") {
        if (const HWND mainWindow = MainWindow())
            PostMessage(mainWindow, kCloseOverlayMessage, 0, 0);
    } else if (word == L"KLVM_MARKETPLACE_BEICHTE") {
        // The market place confirms; nothing to do.
    } else if (word == L"KLVM_DMCENTER_DELETE") {
        // The busy cursor lasts until the end of this branch, because the object restores the old
        // cursor when it is destroyed.
        wxBusyCursor wait;
        ServiceCenterCount(command.Field(1), false);
    } else if (word == L"KLVM_DMCENTER_SESSIONERROR") {
        RequestThreadData(nullptr, false, false);
        SessionEnd({});
    } else if (word == L"KLVM_DMCENTER_HOTELINFO") {
        CString params = command.Field(1);
        // The parameter is added for a positive clip id only: 17 appends "&GImageClipID=17", while
        // 0 leaves the parameters unchanged.
        if (const int clipId = m_context.GiataImageClipId(command.Field(2)); clipId > 0)
            params.AppendFormat(L"&GImageClipID=%d", clipId);
        // The message carries the address of a local string, so it has to be sent. A posted
        // message would be read after the string is gone. The other calls in this class that pass
        // params by address depend on the same rule.
        SendMessage(m_bar.GetSafeHwnd(), UM_SHOWHOTELINFO, 0, reinterpret_cast<LPARAM>(&params));
    } else if (word == L"KLVM_DMCENTER_EXPORT") {
        return Export(command, fromWidget);
    } else if (word == L"KLVM_RELOADOFFERS") {
        // For France neither the reload mark nor the count is set; the notepad widgets are
        // refreshed for every country.
        const bool french = m_context.Agent().m_session.IsCountry(L"FR");
        if (!french) {
            m_context.MarkServiceCenterForReload();
            // A count that cannot be read leaves the old one in place, while the reload mark above
            // stays set.
            if (const std::optional<int> count = ReadServiceCenterCount(command.Field(1)))
                m_context.SetServiceCenterCount(*count);
        }
        if (frame != nullptr)
            frame->RefreshNotepadWidgets();
    } else if (word == L"KLVM_DMCENTER_SHOWOFFER") {
        const std::optional<int> port = CPageCommand::ReadNumber(command.Field(1));
        const std::optional<int> number = CPageCommand::ReadNumber(command.Field(2));
        // Both numbers must be readable; otherwise nothing opens. The result is 0 either way, so
        // it does not tell whether a search was opened.
        if (port && number && frame != nullptr)
            frame->OpenSearchInCustomerTab(*port, *number, command.Field(3));
        return 0;
    } else if (word == L"KLVM_MIETWAGEN_BUCHEN") {
        return CarRentalExport(command);
    } else if (word == L"KLVM_START_TO_SC") {
        // The workspace comes to the front only if the frame accepted the transfer.
        if (frame != nullptr && frame->SendToServiceCenter(2, command.Field(1), {}))
            frame->ActivateWorkspaceOf(kServiceCenterWorkspace);
    } else if (word == L"KLVM_START_TO_BookingMask") {
        BookingMaskTransfer(command);
    } else if (word == L"KLM_KLWEBMASK") {
        WebMask(command.Field(1));
    }
    return 1;
}

LRESULT CPageCommandDispatcher::OnNewsPanel(const CPageCommand& command)
{
    ISearchBarFrame* frame = m_bar.GetFrame();
    const CString word = command.Word();
    if (word == L"KLVM_GVHTML_USP_PRODUKTVG") {
        const int port = m_bar.GetPort();
        ISearchResultGrid* offers = frame != nullptr ? frame->GetResultGrid(2) : nullptr;
        // Only travel types 653 and 654 start the price comparison from the news panel; for other
        // types the command has no effect.
        if ((port == 654 || port == 653) && offers != nullptr)
            offers->RequestPriceComparison();
    } else if (word == L"KLVM_NEWSVIEW_HOTELVORSCHLAG") {
        // Without a readable number in field 1 the proposal is ignored and the current hotel
        // selection stays.
        if (const std::optional<int> iff = CPageCommand::ReadNumber(command.Field(1)))
            m_bar.SetHotelSelection(*iff, command.Field(2), command.Field(3), command.Field(4));
    } else if (word == L"KLVM_NEWSVIEW_HOTELVORSCHLAG_HI") {
        const CString params = command.Field(1);
        SendMessage(m_bar.GetSafeHwnd(), UM_SHOWHOTELINFO, 0, reinterpret_cast<LPARAM>(&params));
    } else if (word == L"KLVM_NEWSVIEW_SPEZANGEBOT") {
        return SpecialOffer(command);
    } else if (word == L"KLVM_NEWSVIEW_SESSIONERROR") {
        NewsSessionEnd(command);
    } else if (word == L"KLVM_NEWSVIEW_SHOWHOTELBEWERTUNG") {
        m_bar.ShowNews({});
        if (frame == nullptr) {
            ShowMessage(Loaded(IDS_PAGE_COMMAND_ERROR_COMMAND));
            return 1;
        }
        if (frame->SendToServiceCenter(2, L"hotelbewertung", {}))
            frame->ActivateWorkspaceOf(kServiceCenterWorkspace);
    } else if (word == L"KLVM_NEWSVIEW_SHOWGIMAGECLIP") {
        const CString params = command.Field(1);
        // This message takes the string's address in wParam, whereas UM_SHOWHOTELINFO takes it in
        // lParam.
        SendMessage(m_bar.GetSafeHwnd(), UM_SHOWIMAGECLIP, reinterpret_cast<WPARAM>(&params), 0);
    } else if (word == L"KLM_NEWSVIEW_HITAB") {
        // Travel type 652 has no hotel grid, and once the hotel view is active the tab is no
        // longer switched from here.
        if ((SwitchWord() & kHotelViewActive) != 0 || m_bar.GetPort() == 652 || frame == nullptr)
            return 1;
        // Exactly "OPEN" shows the tab; any other text hides it.
        if (ISearchGridView* hotels = frame->GetResultGridView(1, false))
            hotels->ShowHotelTab(command.Field(1) == L"OPEN");
    } else if (word == L"KLVM_NEWSVIEW_HV_ACTIVE") {
        // The mark is set even when there is no frame or no hotel view to switch to.
        m_context.MarkHotelViewActive();
        if (ISearchGridView* hotels = frame != nullptr ? frame->GetResultGridView(1, false) : nullptr)
            hotels->SelectInfoTab(1);
    } else if (word == L"KLVM_FLYTAB") {
        ShowMessage(Loaded(IDS_PAGE_COMMAND_ARRIVED));
    }
    return 1;
}

LRESULT CPageCommandDispatcher::OnSchoolHolidays(const CPageCommand& command)
{
    const SSchoolHolidayChoice choice = SchoolHolidayChoiceOf(command);
    // The date is entered and the popup hidden before the profile is consulted, so the user's
    // choice takes effect even if the state is unchanged or no profile is open.
    SetFieldText(choice.dateField, choice.date);
    if (CMyFrame* popup = COfferDlgBarBase::GetSharedPopup())
        popup->Hide();
    if (!CProfile::IsOpen())
        return 1;
    CProfile& profile = CProfile::Instance();
    // The server is told about a changed state only; choosing another holiday in the same state
    // ends here.
    if (choice.state == profile.GetString(L"Initialisierung", L"BL_Ferien", L""))
        return 1;
    profile.WriteString(L"Initialisierung", L"BL_Ferien", choice.state);
    // The server keeps the state for the session; nobody waits for its answer, so the job has
    // no answer window (the main frame's answer message means a booking hand-over).
    RequestThreadData(nullptr, false, false);
    CString path;
    // The connection is opened only after the path has been found. If either step fails the method
    // returns 0.
    if (!CUrlDirectory::Instance().GetPath(kLittleJobsEntry, path, Country(), Language()) || !g_sslConnection.Connect())
        return 0;
    const CString job = SchoolHolidayJobPath(path, SessionId(), choice.state);
    Log(L"Ferienbundesland: " + job);
    g_sslConnection.SetRequestPath(job.Std());
    RequestThreadDataCallback(REQUEST_NO_TARGET, nullptr, true, false);
    return 1;
}

LRESULT CPageCommandDispatcher::OnInformationBoard(const CPageCommand& command)
{
    const CString word = command.Word();
    if (word == L"VEQ_CLOSE") {
        // The pointer is taken out of the bar and the frame's reference to it is cleared before
        // closing, so neither side still points to the other while the frame goes away.
        // Close(true) does not let the frame refuse.
        CMyFrame* frame = std::exchange(m_bar.InformationFrame(), nullptr);
        if (frame != nullptr) {
            frame->SetOwnerReference(nullptr);
            frame->Close(true);
        }
    } else if (word == L"VEQ_SESSION_ERROR") {
        // Here the frame is only hidden and stays in the bar, unlike with VEQ_CLOSE.
        if (m_bar.InformationFrame() != nullptr)
            m_bar.InformationFrame()->Hide();
        SessionEnd({});
    }
    return 1;
}

// ---------------------------------------------------------------- commands

LRESULT CPageCommandDispatcher::FullTextSearch(const CPageCommand& command)
{
    ISearchBarFrame* frame = m_bar.GetFrame();
    // The customer tab is selected or created before the command's fields are read, so a command
    // that turns out unreadable still leaves that tab selected.
    if (frame == nullptr || !frame->SelectOrCreateCustomerTab(Loaded(IDS_FULLTEXT_CUSTOMER_TAB))) {
        ShowMessage(Loaded(IDS_PAGE_COMMAND_ERROR));
        Log(L"NeuerKundeAutomatisch konnte keinen neuen Tab öffnen");
        return 0;
    }
    const std::optional<SFullTextSearch> search = FullTextSearchOf(command);
    if (!search) {
        ShowMessage(Loaded(IDS_PAGE_COMMAND_ERROR));
        Log(L"Error Volltextsuche Aufruf:'" + command.Text() + L"'");
        return 0;
    }
    // The travel type comes first because its radio handler runs at once; the fields are filled
    // for the form that is then shown.
    SelectTravelTypeRadio(search->travelRadio);
    SetFieldText(PageCommandIds::HotelName, search->hotelField);
    // A radio value of 0 means that the page named none, and the present setting stays. Otherwise
    // the hotel-code radio is set or cleared by comparing ids.
    if (search->hotelRadio != 0)
        CheckRadio(PageCommandIds::HotelCodeRadio, search->hotelRadio == PageCommandIds::HotelCodeRadio);
    // No value leaves the operator field alone, while a value that is present but empty clears it.
    if (search->operators)
        SetOperators(*search->operators);
    StartSearch();
    return 1;
}

LRESULT CPageCommandDispatcher::SpecialOffer(const CPageCommand& command)
{
    const SSpecialOffer offer = SpecialOfferOf(command);
    ISearchBarFrame* frame = m_bar.GetFrame();
    if (frame == nullptr || !frame->SelectOrCreateCustomerTab(offer.tabLabel)) {
        ShowMessage(Loaded(IDS_PAGE_COMMAND_ERROR));
        return 0;
    }
    // Set without a condition, unlike in FullTextSearch: an offer without operators clears what an
    // earlier search left in the field.
    SetOperators(offer.operators);
    if (offer.travelRadio != 0)
        SelectTravelTypeRadio(offer.travelRadio);
    // Control ids and field texts are paired by index, so both arrays must keep the same order and
    // at least five entries. Filling follows the radio handler above.
    for (int index = 0; index < 5; ++index)
        SetFieldText(kSpecialOfferFieldIds[index], offer.fields[index]);
    StartSearch();
    return 1;
}

LRESULT CPageCommandDispatcher::Export(const CPageCommand& command, bool fromWidget)
{
    // A command that does not describe an export ends here with 0, before the bar's export type is
    // changed.
    const std::optional<SExportRequest> request = ExportRequestOf(command);
    if (!request)
        return 0;
    RequestThreadData(nullptr, false, false);
    m_bar.SetExportType(request->exportType, request->travelCode);
    // Other export types are the bar's own business. The message is sent, so the request's
    // parameters are still alive while the bar reads them.
    if (request->exportType != kOwnBookingMaskExport) {
        SendMessage(m_bar.GetSafeHwnd(), UM_CRSEXPORTREQUEST, static_cast<WPARAM>(request->exportType),
            reinterpret_cast<LPARAM>(&request->params));
        return 1;
    }
    ISearchBarFrame* frame = m_bar.GetFrame();
    if (frame == nullptr)
        return 1;
    COfferDlgBarBase* maskBar = nullptr;
    if (fromWidget) {
        // From a widget the customer is copied to the booking-mask tab and the mask is shown
        // before its workspace is activated. The travel code then comes from the page.
        frame->CopyCustomerToBookingMaskTab();
        frame->ShowBookingMask(TRUE);
        maskBar = frame->ActivateWorkspaceWindow(kWidgetBookingMaskWorkspace);
        if (maskBar != nullptr)
            maskBar->SetExportType(kOwnBookingMaskExport, request->travelCode);
    } else {
        maskBar = frame->ActivateWorkspaceWindow(kBookingMaskWorkspace);
        // Outside a widget the mask keeps the travel type it already has, and the page's travel
        // code is not used for it.
        if (maskBar != nullptr)
            maskBar->SetExportType(kOwnBookingMaskExport, maskBar->GetExportTravelType());
    }
    // Without a booking-mask bar there is no receiver; the hand-over is skipped and the result is
    // still 1.
    if (maskBar != nullptr)
        SendMessage(maskBar->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&request->params));
    return 1;
}

LRESULT CPageCommandDispatcher::CarRentalExport(const CPageCommand& command)
{
    CString path;
    CUrlDirectory::Instance().GetPath(kCarRentalExportEntry, path, Country(), Language());
    // The configured version is preferred; the built-in one stands in when it is empty.
    const CString version = !m_context.Program().m_strVersion.IsEmpty() ? m_context.Program().m_strVersion
                                                                        : CString(m_context.BuiltInVersion());
    // The name of the export type the page names by number.
    const std::optional<int> exportType = CPageCommand::ReadNumber(command.Field(2));
    // A number is translated to the export type's name, and any other text is taken as the name
    // itself.
    const CString exportTypeName = exportType ? ExportTypeName(*exportType) : command.Field(2);
    const std::optional<SCarRentalRequest> request =
        CarRentalRequestOf(command, path, version, SessionId(), exportTypeName);
    if (!request) {
        ShowMessage(Loaded(IDS_PAGE_COMMAND_ERROR));
        return 0;
    }
    // Only the export type changes; the travel type is read from the bar and written back
    // unchanged.
    m_bar.SetExportType(request->exportType, m_bar.GetExportTravelType());
    Log(L"Mietwagen-Export: " + request->path);
    ExportTracker::SetCurrent(1, 7);
    // The bar's export hub sends it and hands the record of the answer to the export type's
    // client; while another export runs it refuses, so neither answer is taken for the other.
    return m_bar.ExportPageRequest(request->exportType, request->path) ? 1 : 0;
}

void CPageCommandDispatcher::ServiceCenterCount(const CString& countField, bool refreshBackup)
{
    const std::optional<int> count = CPageCommand::ReadNumber(countField);
    // A field without a readable number changes neither the count nor the backup.
    if (!count)
        return;
    m_context.SetServiceCenterCount(*count);
    // With the flag the backup is renewed for every count, 0 included. Without it a count of 3
    // renews the backup, while 0 clears it, as no offers are left to restore.
    if (refreshBackup) {
        m_context.MarkServiceCenterForReload();
        CSCOfferBackuper().Backup(SessionId().Std());
    } else if (*count > 0) {
        CSCOfferBackuper().Backup(SessionId().Std());
    } else {
        CSCOfferBackuper().Clear();
    }
}

void CPageCommandDispatcher::BookingMaskTransfer(const CPageCommand& command)
{
    if (m_bar.GetFrame() == nullptr)
        return;
    CODR_OfferData offer;
    offer.m_nOfferSource = CODR_OfferData::TOUROPERATOR;
    offer.m_nOfferType = CODR_OfferData::UNKNOWN;
    // The id joins two fields with an underscore: "12" and "345" give "12_345".
    offer.m_strOfferID = command.Field(1) + L"_" + command.Field(2);
    m_bar.GetFrame()->PostBookingMaskTransfer(CODR_MaskData{}, CODR_MidOffice{}, offer, 2);
}

void CPageCommandDispatcher::WebMask(const CString& bookingParams)
{
    const HWND mainWindow = MainWindow();
    if (mainWindow == nullptr)
        return;
    // Both messages are sent in this order: the command that opens the mask has been processed
    // before the hand-over arrives, and bookingParams is still valid while it is read.
    SendMessage(mainWindow, WM_COMMAND, kOpenBookingMaskCommand, 0);
    SendMessage(mainWindow, UM_OFFERTOBOOKINGMASK, reinterpret_cast<WPARAM>(&bookingParams), 0);
}

void CPageCommandDispatcher::SessionEnd(const CString& messageTail)
{
    CString text;
    LoadAppString(text, IDS_SESSION_ERROR_RELOGIN);
    // The message comes before the end of the session. wxMessageBox returns once the user has
    // closed it, so the text has been seen by then.
    ShowMessage(text + messageTail);
    m_context.EndSession();
}

void CPageCommandDispatcher::NewsSessionEnd(const CPageCommand& command)
{
    RequestThreadData(nullptr, false, false);
    const CString user = command.Field(3);
    // The user name is written to the profile only when the page names one and saving is switched
    // on there (SAVE is 1). The section depends on the program's mode.
    if (!user.IsEmpty() && CProfile::IsOpen()) {
        const wchar_t* section = m_context.IsOrvadoMode(false) ? L"VR_LOGIN" : L"LOGIN";
        if (CProfile::Instance().GetInt(section, L"SAVE", 0) == 1)
            CProfile::Instance().WriteString(section, L"Name", user);
    }
    if (m_bar.InformationFrame() != nullptr)
        m_bar.InformationFrame()->Hide();
    // Exactly "0" in field 2 ends the session without a message. Any other text shows the notice
    // with field 1 appended; the early return keeps EndSession from running twice.
    if (command.Field(2) != L"0") {
        SessionEnd(command.Field(1));
        return;
    }
    m_context.EndSession();
}

// ---------------------------------------------------------------- form helpers

void CPageCommandDispatcher::SetFieldText(int id, const CString& text)
{
    // The search starts at FormWindow, which a bar may override, and not at the bar itself. An id
    // that is missing or not a text control is ignored. ChangeValue, unlike SetValue, raises no
    // text event, so filling the form does not look like typing.
    if (auto* field = dynamic_cast<wxTextCtrl*>(m_bar.FormWindow()->FindWindow(id)))
        field->ChangeValue(ToWx(text));
}

void CPageCommandDispatcher::SetOperators(const CString& operators)
{
    // Operators the page names limit its search; a form in operator-set mode would search with
    // its sets and leave them out.
    if (!operators.IsEmpty())
        m_bar.UseTypedOperators();
    // The text is written even when it is empty, which clears the field; the switch to typed
    // operators happens only for a text that has content.
    SetFieldText(PageCommandIds::TourOperators, operators);
}

void CPageCommandDispatcher::CheckRadio(int id, bool checked)
{
    // SetValue raises no event, so a change made here does not run the handlers that a click would
    // run.
    if (auto* radio = dynamic_cast<wxRadioButton*>(m_bar.FindWindow(id)))
        radio->SetValue(checked);
}

void CPageCommandDispatcher::SelectTravelTypeRadio(int radioId)
{
    // Checking the radio alone does not switch the form, so the matching handler is called
    // directly afterwards. An id that is not listed below gets no handler call.
    m_bar.CheckTravelTypeRadio(radioId);
    switch (radioId) {
    case BarId::RadioPackage:
        m_bar.OnRadio1();
        break;
    case BarId::RadioCharter:
        m_bar.OnRadio3();
        break;
    case BarId::RadioHotelOnly:
        m_bar.OnRadio4();
        break;
    case BarId::RadioHolidayHomes:
        m_bar.OnRadio5();
        break;
    case BarId::RadioOneWay:
        m_bar.OnRadio6();
        break;
    default:
        break;
    }
}

void CPageCommandDispatcher::StartSearch()
{
    // Set before the message is posted, so the mark is in place when the search runs. Posting lets
    // the calling handler finish first.
    m_context.SetOneHotelSearch(true);
    PostMessage(m_bar.GetSafeHwnd(), UM_STARTSEARCH, 0, 0);
}

HWND CPageCommandDispatcher::MainWindow() const
{
    // The bar's own main-window target (tests), else the application's main window.
    if (m_bar.MainWindowTarget() != nullptr)
        return m_bar.MainWindowTarget();
    // May end in null when the application has no main window; the callers in this class test for
    // that before they send anything.
    const IMainWindow* mainWindow = m_context.MainWindow();
    return mainWindow != nullptr ? mainWindow->GetSafeHwnd() : nullptr;
}

CString CPageCommandDispatcher::SessionId() const
{
    return m_context.Agent().SessionId();
}

void CPageCommandDispatcher::Log(const CString& text) const
{
    // A page may carry the session id in any field: the log's redactor masks it wherever it is.
    WriteApplicationLog(text);
}
