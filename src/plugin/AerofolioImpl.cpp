/*
 * Turns the host's commands and keys into calls on one browser panel, which lives as a child
 * inside this window. CreateView must succeed first: until it sets m_browser, both commands end in
 * CommandFailed and no key is taken. Opening the form turns a token into a post body, while a
 * transfer packs texts and numbers into one JSON offer. The same text slots of a command mean
 * different things in the two cases.
 */
#include "plugin/AerofolioImpl.h"

#include <wx/sizer.h>
#include <wx/webview.h>

#include <new>

#include "plugin/AerofolioHtml.h"
#include "plugin/core/AerofolioText.h"

namespace {

// A null pointer counts as empty text, because constructing a string from null is undefined.
std::u16string TextOf(const char16_t* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// The editing and moving keys of a form: the page takes them while its focus is inside it, so
// that the program's own shortcuts do not act on them.
bool IsFormKey(const BookingViewKeyMessage& message)
{
    const bool control = (message.modifiers & wxMOD_CONTROL) != 0;
    const bool alt = (message.modifiers & wxMOD_ALT) != 0;
    // Alt rules out every key, even together with Control: Ctrl+V is taken, Ctrl+Alt+V is not.
    if (alt)
        return false;
    switch (message.keyCode) {
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
    case WXK_BACK:
    case WXK_DELETE:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        return true;
    default:
        break;
    }
    // Letters count only with Control, so plain typing is reported as not taken. Shift is not
    // looked at: Ctrl+Shift+Z counts like Ctrl+Z.
    if (control) {
        switch (message.keyCode) {
        case 'A':
        case 'C':
        case 'V':
        case 'X':
        case 'Y':
        case 'Z':
            return true;
        default:
            return false;
        }
    }
    return false;
}

}  // namespace

bool CAerofolioImpl::CreateView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style | wxBORDER_NONE))
        return false;
    auto* browser = new (std::nothrow) CAerofolioHtml();
    if (browser == nullptr)
        return false;
    if (!browser->Create(this, 100, wxPoint(0, 0), GetClientSize())) {
        // The panel is not in m_browser yet, so it is freed here and the pointer stays null for
        // the checks in the other methods.
        delete browser;
        return false;
    }
    m_browser = browser;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser, 1, wxEXPAND);
    SetSizer(sizer);
    m_browser->Show();
    m_browser->ShowPage(aerofolio::EPage::Loading);
    return true;
}

std::int32_t CAerofolioImpl::HandleCommand(const ViewCommand& command)
{
    switch (command.id) {
    case BookingView::OpenForm:
        return OpenForm(command) ? BookingView::Done : BookingView::CommandFailed;
    case BookingView::TransferOffer:
        return TransferOffer(command) ? BookingView::Done : BookingView::CommandFailed;
    default:
        return BookingView::UnknownCommand;
    }
}

bool CAerofolioImpl::OpenForm(const ViewCommand& command)
{
    if (m_browser == nullptr)
        return false;
    const std::u16string token = TextOf(command.textB);
    // A missing token is still a handled command: the user gets the explaining page, nothing is
    // posted and the host sees Done.
    if (token.empty()) {
        m_browser->ShowPage(aerofolio::EPage::NoToken);
        return true;
    }
    m_sessionToken = token;
    // A null or empty textA arrives as an empty address, which NavigateForm replaces by the
    // default one.
    m_browser->NavigateForm(aerofolio::Utf8(TextOf(command.textA)), aerofolio::SessionPostBody(m_sessionToken));
    return true;
}

bool CAerofolioImpl::TransferOffer(const ViewCommand& command)
{
    aerofolio::SOfferFields offer;
    offer.sessionId = TextOf(command.textB);
    offer.offerId = TextOf(command.textA);
    offer.travellers = TextOf(command.textC);
    offer.showPriceDetails = command.showPriceDetails;
    offer.xmlModus = command.xmlModus;
    offer.showInvoicePriceDetails = command.showInvoicePriceDetails;
    if (m_browser == nullptr)
        return false;
    // False also covers an offer that is kept for PageLoaded, so CommandFailed does not mean that
    // the offer is lost.
    return m_browser->TransferJson(aerofolio::OfferJson(offer));
}

bool CAerofolioImpl::EnableDebugMode()
{
    m_debug = true;
    if (m_browser != nullptr)
        m_browser->SetScriptErrorsShown(true);
    return m_debug;
}

const char16_t* CAerofolioImpl::GetTitle() const
{
    return u"Buchungsmaske";
}

bool CAerofolioImpl::GetGUID(BookingViewGuid& guid) const
{
    // {BE18892F-30A5-4BBD-9D39-2FD0B9ED4B75}
    guid = {0xBE18892F, 0x30A5, 0x4BBD, {0x9D, 0x39, 0x2F, 0xD0, 0xB9, 0xED, 0x4B, 0x75}};
    return true;
}

std::int32_t CAerofolioImpl::HandleKeyStrokes(const BookingViewKeyMessage& message)
{
    bool inside = false;
    // The cast is unchecked, so the message must carry a wxWindow pointer or null. The walk goes
    // up the parents, so focus deep in the engine's view still counts as inside; null leaves it
    // outside.
    for (auto* window = static_cast<wxWindow*>(message.window); window != nullptr; window = window->GetParent()) {
        if (window == this) {
            inside = true;
            break;
        }
    }
    if (!inside || m_browser == nullptr || !m_browser->HasBrowser())
        return BookingView::KeyNotTaken;
    if (message.message < BookingView::FirstKeyMessage || message.message > BookingView::LastKeyMessage)
        return BookingView::KeyNotTaken;
    return IsFormKey(message) ? BookingView::KeyTaken : BookingView::KeyNotTaken;
}
