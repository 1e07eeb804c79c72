#include "shell/ui/GadgetsFrame.h"

#include <wx/sizer.h>

#include "application/OfferViewApp.h"
#include "application/WebContentPlan.h"
#include "shell/ui/GGChild.h"
#include "shell/ui/KLHtmlView.h"

namespace {

// The text of the first <name>...</name> in `block`; empty when absent.
CString ElementText(const CString& block, const wchar_t* name)
{
    const CString open = CString(L"<") + name + L">";
    const CString close = CString(L"</") + name + L">";
    const int start = block.Find(open);
    if (start < 0)
        return {};
    const int from = start + open.GetLength();
    const int end = block.Find(close, from);
    return end < 0 ? CString() : block.Mid(from, end - from);
}

CString AttributeText(const CString& tag, const wchar_t* name)
{
    const CString key = CString(name) + L"=\"";
    const int start = tag.Find(key);
    if (start < 0)
        return {};
    const int from = start + key.GetLength();
    const int end = tag.Find(L'"', from);
    return end < 0 ? CString() : tag.Mid(from, end - from);
}

DWORD TypeBits(const CString& type)
{
    if (type == L"HTMLVIEW" || type == L"FAREWIZARD")
        return CGGChild::FlagBrowser;
    if (type == L"KLWEBMASK")
        return CGGChild::FlagWebMask;
    return 0;
}

SGadgetPlaceholders PlaceholderValues(int customerTabId)
{
    SGadgetPlaceholders values;
    values.customerTabId = customerTabId;
    if (const COfferViewApp* app = AfxGetApp()) {
        values.sessionId = app->Agent().m_strSessionId;
        values.agencyName = app->Agent().m_strAgencyName;
        values.subAgencyName = app->Agent().m_strSubAgencyName;
        values.version = app->Program().m_strVersion;
        values.serverRoot = app->Program().m_strServerRoot;
        values.kid = app->Agent().m_session.GetKid();
        values.agencyIdParams = app->Agent().m_session.GetAgencyIdParams();
    }
    return values;
}

}  // namespace

void CGadgetsFrame::SetOwnerBars(wxWindow* ownerBar, wxWindow* blueStrip)
{
    m_ownerBar = ownerBar;
    m_blueStrip = blueStrip;
}

bool CGadgetsFrame::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, bool visible)
{
    if (!visible)
        Hide();
    if (!wxPanel::Create(parent, id, position, size))
        return false;
    SetBackgroundColour(wxColour(229, 232, 239));
    BuildWidgets();
    return !m_left.empty() || !m_right.empty();
}

void CGadgetsFrame::BuildWidgets()
{
    const int root = m_xml.Find(L"<widgets");
    if (m_xml.Find(L"<?xml") < 0 || root < 0)
        return;
    const CString rootTag = m_xml.Mid(root, m_xml.Find(L'>', root) - root);
    m_frameType = AttributeText(rootTag, L"frametype");
    m_sideBar = AttributeText(rootTag, L"sideBar") == L"true";
    const SGadgetPlaceholders values = PlaceholderValues(m_customerTabId);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    for (int at = m_xml.Find(L"<widget>", root); at >= 0; at = m_xml.Find(L"<widget>", at + 1)) {
        const int end = m_xml.Find(L"</widget>", at);
        if (end < 0)
            break;
        const CString block = m_xml.Mid(at, end - at);
        if (ElementText(block, L"activated") == L"false")
            continue;
        DWORD flags = ElementText(block, L"position") == L"left" ? CGGChild::FlagLeft : CGGChild::FlagRight;
        const DWORD type = TypeBits(ElementText(block, L"type"));
        if (type == 0)
            continue;  // grids, tabs and dialog bars come with the full widget frame
        flags |= type;
        if (ElementText(block, L"navigate") == L"false")
            flags |= CGGChild::FlagNotNavigated;
        if (ElementText(block, L"methode") == L"post")
            flags |= CGGChild::FlagPost;
        CString url = ElementText(block, L"url");
        ReplaceGadgetUrlPlaceholders(url, values);
        auto* widget = new CGGChild(this, wxID_ANY);
        widget->Init(
            ElementText(block, L"index"), ElementText(block, L"label"), ElementText(block, L"icon"), flags, url);
        widget->Navigate();
        // The columns share the width, not the widgets' contents: a long address in a view
        // must not widen its column.
        widget->SetMinSize(wxSize((flags & CGGChild::FlagLeft) || !m_sideBar ? 100 : kSideBarWidth - 10, 100));
        if (flags & CGGChild::FlagLeft) {
            m_left.push_back(widget);
            left->Add(widget, 1, wxEXPAND | wxALL, 5);
        } else {
            m_right.push_back(widget);
            right->Add(widget, 1, wxEXPAND | wxALL, 5);
        }
    }
    columns->Add(left, 1, wxEXPAND);
    if (m_sideBar) {
        right->SetMinSize(wxSize(kSideBarWidth, -1));
        columns->Add(right, 0, wxEXPAND);
    } else {
        columns->Add(right, 1, wxEXPAND);
    }
    SetSizer(columns);
}

CGGChild* CGadgetsFrame::FindChild(const CString& name, DWORD typeMask) const
{
    for (const auto* column : {&m_left, &m_right}) {
        for (CGGChild* widget : *column) {
            if (widget->MatchesIndex(name, typeMask, true))
                return widget;
        }
    }
    return nullptr;
}

wxWindow* CGadgetsFrame::FindWidget(const CString& name, DWORD typeMask, BOOL innerView) const
{
    CGGChild* widget = FindChild(name, typeMask);
    if (widget == nullptr)
        return nullptr;
    return innerView ? static_cast<wxWindow*>(widget->GetInnerView()) : widget;
}
