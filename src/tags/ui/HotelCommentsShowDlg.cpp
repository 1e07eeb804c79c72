/*
 * Runs the dialog that lists one hotel's comments. The constructor creates the window, builds the
 * controls and then asks the manager to load, handing over the viewer's window handle. Buttons,
 * keys and the close box end it through Finish, whose code DoModal turns into IDOK or IDCANCEL.
 * The manager is held by reference and has to outlive the dialog.
 */
#include "tags/ui/HotelCommentsShowDlg.h"

#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "tags/TagsStringIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"
#include "tags/HotelcommentsManager.h"
#include "tags/ui/CommentsViewer.h"
#include "tags/ui/HotelCommentsCaptureDlg.h"

CHotelCommentsShowDlg::CHotelCommentsShowDlg(
    const CString& hotelName, std::uint32_t iff, CHotelcommentsManager& manager, wxWindow* parent)
    : m_hotelName(hotelName)
    , m_iff(iff)
    , m_manager(manager)
{
    Create(parent, wxID_ANY, ToWx(LoadAppText(IDS_COMMENTS_SHOW_TITLE)), wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    // The order matters: BuildControls creates the viewer, and both calls after it need that
    // viewer, the load request for its window handle.
    BuildControls(hotelName);
    m_viewer->UpdateView();
    m_manager.LoadComments(m_iff, m_viewer->GetSafeHwnd());
}

void CHotelCommentsShowDlg::BuildControls(const CString& hotelName)
{
    // Positions are in dialog units, which wx scales by the dialog's font. The margins add up as 7
    // + 207 + 7 = 221 across and 190 + 14 + 7 = 211 down.
    const auto point = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    const auto size = [this](int width, int height) { return ConvertDialogToPixels(wxSize(width, height)); };
    SetClientSize(size(221, 211));
    auto* name = new wxStaticText(
        this, IDC_HOTEL_NAME, ToWx(hotelName), point(7, 7), size(207, 8), wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    name->SetFont(name->GetFont().Bold());
    m_viewer = new CCommentsViewer(this, IDC_COMMENTS, m_manager, m_iff, point(7, 20), size(207, 166));
    m_close =
        new CVRColorButton(this, wxID_OK, ToWx(LoadAppText(IDS_COMMENTS_SHOW_CLOSE)), point(78, 190), size(50, 14));
    m_write =
        new CVRColorButton(this, IDC_WRITE, ToWx(LoadAppText(IDS_COMMENTS_SHOW_WRITE)), point(131, 190), size(83, 14));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_OK); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnWrite(); }, IDC_WRITE);
    Bind(wxEVT_CHAR_HOOK, &CHotelCommentsShowDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(wxID_CANCEL); });
    m_viewer->SetFocus();
    CentreOnParent();
}

void CHotelCommentsShowDlg::Finish(int code)
{
    // Shown without its own loop (tests), it only hides.
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

int CHotelCommentsShowDlg::DoModal()
{
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

void CHotelCommentsShowDlg::OnWrite()
{
    CHotelCommentsCaptureDlg capture(m_hotelName, m_iff, m_manager, this);
    // Posted rather than sent, so the viewer handles it from the message loop after this method
    // has returned.
    if (capture.DoModal() == IDOK)
        PostMessage(m_viewer->GetSafeHwnd(), WM_COMMAND, CHotelcommentsManager::CommentsChanged, 0);
}

// The char hook sees a key before the focused control does, so Escape and Enter work while the
// list has the focus.
void CHotelCommentsShowDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        Finish(wxID_CANCEL);
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Enter is the focused button, else the default one (Close).
        if (FindFocus() == m_write)
            OnWrite();
        else
            Finish(wxID_OK);
        break;
    default:
        event.Skip();
        break;
    }
}
