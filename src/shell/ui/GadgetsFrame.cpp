/*
 * Builds the widgets of a widgets document as child windows and keeps them in step with the boxes
 * of a column layout. A widget and its box share one number, the index into both m_widgets and the
 * layout's boxes, and almost everything here relies on that pairing. Changes go in a fixed order:
 * TakeOver copies a widget's flags and height into its box, the layout computes new boxes, and
 * ApplyBoxes writes them back to the windows. Lookups by name go through the layout's columns, and
 * URL placeholders are filled from the session at the moment of the call.
 */
#include "shell/ui/GadgetsFrame.h"

#include <algorithm>

#include "application/ShellContext.h"
#include "application/WebContentPlan.h"
#include "common/ApplicationLog.h"
#include "common/SwitchBits.h"
#include "platform/Profile.h"
#include "shell/WidgetFlags.h"
#include "shell/WidgetsDocument.h"
#include "shell/ui/GGChild.h"

namespace {

// One pointer for all frames of the process. It is not owned here, and it stays null until
// SetContentFactory is called.
IWidgetContentFactory* g_contentFactory = nullptr;

// Reads the context anew on each call, so a URL filled later gets the session and customer tab
// that are current then, not those from the frame's creation.
SGadgetPlaceholders PlaceholderValues(const IShellContext& context, int customerTabId)
{
    SGadgetPlaceholders values;
    values.customerTabId = customerTabId;
    values.sessionId = context.Agent().SessionId();
    values.agencyName = context.Agent().m_strAgencyName;
    values.subAgencyName = context.Agent().m_strSubAgencyName;
    values.version = context.Program().m_strVersion;
    values.serverRoot = context.Program().m_strServerRoot;
    values.kid = context.Agent().m_session.GetKid();
    values.agencyIdParams = context.Agent().m_session.GetAgencyIdParams();
    return values;
}

}  // namespace

void CGadgetsFrame::SetContentFactory(IWidgetContentFactory* factory)
{
    g_contentFactory = factory;
}

IWidgetContentFactory* CGadgetsFrame::GetContentFactory()
{
    return g_contentFactory;
}

CGadgetsFrame::CGadgetsFrame(IShellContext& context)
    : m_context(context)
{ }

CGadgetsFrame::~CGadgetsFrame() = default;

// Belongs before Create: building the widgets ends in ApplyBoxes, which already calls
// enableAddView. An empty function is allowed, as each call is guarded.
void CGadgetsFrame::SetOwnerBars(wxWindow* ownerBar, HWND ownerBarTarget, std::function<void(bool)> enableAddView)
{
    m_ownerBar = ownerBar;
    m_ownerBarTarget = ownerBarTarget;
    m_enableAddView = std::move(enableAddView);
}

bool CGadgetsFrame::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, bool visible)
{
    // wx lets a window be hidden before its Create; it then comes up hidden instead of flashing on
    // the screen.
    if (!visible)
        Hide();
    if (!wxPanel::Create(parent, id, position, size, wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    SetBackgroundColour(wxColour(229, 232, 239));
    BuildWidgets();
    // Bound only after BuildWidgets, so size events sent before that cannot reach a half-built
    // list of widgets.
    Bind(wxEVT_SIZE, &CGadgetsFrame::OnSize, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown() && m_enableAddView && m_columns)
            m_enableAddView(HasWidgetsToShowAgain());
        event.Skip();
    });
    // False can also mean that the panel was created but holds no widgets; the window exists in
    // that case.
    return !m_widgets.empty();
}

CString CGadgetsFrame::UserName() const
{
    return m_context.Agent().m_strUserName;
}

bool CGadgetsFrame::DebugSwitch() const
{
    return (m_context.Switches().m_dwSwitches & Switch0::DebugMode) != 0;
}

void CGadgetsFrame::ReplaceUrlPlaceholders(CString& url) const
{
    ReplaceGadgetUrlPlaceholders(url, PlaceholderValues(m_context, m_customerTabId));
}

void CGadgetsFrame::BuildWidgets()
{
    const CString user = UserName();
    SWidgetsReadContext context;
    // Gives the reader the stored flags of a widget under this user and frame type. Both a closed
    // profile and a missing entry yield -1, so the two look the same to the reader.
    context.storedFlags = [&user](const CString& frameType, const CString& index) {
        if (!CProfile::IsOpen())
            return -1;
        return CProfile::Instance().GetInt(CWidgetsDocument::StateSection(user, frameType, index), L"GGCBit", -1);
    };
    context.replacePlaceholders = [this](CString& url) { ReplaceUrlPlaceholders(url); };
    const SWidgetsDocument doc = CWidgetsDocument::Read(m_xml, context);
    for (const CString& problem : doc.problems)
        WriteApplicationLog(problem);
    m_frameType = doc.frameType;
    m_frameFlags = doc.frameFlags;
    m_columns = std::make_unique<CWidgetColumns>(doc.frameFlags, doc.frameType);
    const wxSize client = GetClientSize();
    m_columns->SetClientSize(client.x, client.y);
    for (const SWidgetEntry& entry : doc.widgets) {
        // The creation bits go to the layout and to the first visibility only. The widget itself
        // is initialised with the bare entry flags, and TakeOver later replaces the box's flags
        // with the widget's own.
        const DWORD flags = entry.flags | WidgetFlag::CreationBits(entry.flags);
        const int number = m_columns->Add(flags, entry.controlNumber, entry.height);
        const SWidgetBox& box = m_columns->Boxes()[static_cast<std::size_t>(number)];
        // wx takes window ids up to 32767 only: the widgets are named, not numbered 0xE900 + n.
        auto* widget = new CGGChild(this, m_context, wxID_ANY);
        if (entry.flags & WidgetFlag::Tabbed)
            widget->InitTabbed(entry.index, entry.label, entry.iconPath, entry.flags, entry.tabs);
        else
            widget->Init(entry.index, entry.label, entry.iconPath, entry.flags, entry.url);
        // Size and visibility are set before the content is made, so the inner views are created
        // in a widget that already has its laid-out size.
        widget->SetSize(box.x, box.y, box.width, box.height);
        widget->Show(!(flags & WidgetFlag::Hidden));
        widget->CreateContent();
        // Must come before TakeOver, which finds the number by searching m_widgets. Until this
        // line NumberOf gives -1 for the widget, so a relayout it asks for while creating its
        // content is ignored.
        m_widgets.push_back(widget);
        TakeOver(widget);
        constexpr DWORD kSideBarPage = WidgetFlag::InSideBar | WidgetFlag::Browser;
        // Both side-bar bits must be set, hence the comparison with the whole mask; a non-zero
        // test would also accept a browser widget outside the side bar.
        if ((widget->GetFlags() & kSideBarPage) == kSideBarPage && (widget->GetFlags() & WidgetFlag::Collapsed))
            m_columns->SetSideBarCollapsed(true, number);
    }
    // Runs once all boxes hold the real flags and heights of their widgets; the positions given
    // during the loop were provisional.
    m_columns->LayOutCreated();
    ApplyBoxes();
    // Without the frame's type the reader's text is not needed any more.
    m_xml = m_frameType;
}

// A linear search that returns the shared widget and box number, or -1 for a widget not yet in the
// list; callers treat -1 as nothing to do.
int CGadgetsFrame::NumberOf(const CGGChild* widget) const
{
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (m_widgets[i] == widget)
            return static_cast<int>(i);
    }
    return -1;
}

// The direction from widget to box. Only flags and height are taken, since position and width are
// the layout's to decide.
void CGadgetsFrame::TakeOver(const CGGChild* widget)
{
    const int number = NumberOf(widget);
    if (number < 0)
        return;
    SWidgetBox& box = m_columns->Boxes()[static_cast<std::size_t>(number)];
    box.flags = widget->GetFlags();
    box.height = widget->GetSize().y;
}

// The direction from box to widget, for all widgets, because moving one can shift others. It also
// refreshes the "add view" state, so each layout change reports whether closed widgets exist.
void CGadgetsFrame::ApplyBoxes()
{
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        const SWidgetBox& box = m_columns->Boxes()[i];
        CGGChild* widget = m_widgets[i];
        // Negative sizes are raised to 0: wx reads -1 as "default", so a computed width of -1
        // would not give an empty window.
        const wxRect wanted(box.x, box.y, std::max(0, box.width), std::max(0, box.height));
        // An unchanged rectangle is skipped, which spares the widget and its inner view a needless
        // layout.
        if (widget->GetRect() != wanted)
            widget->SetSize(wanted);
        widget->Show(!(box.flags & WidgetFlag::Hidden));
    }
    if (m_enableAddView)
        m_enableAddView(HasWidgetsToShowAgain());
}

void CGadgetsFrame::OnSize(wxSizeEvent& event)
{
    if (m_columns) {
        const wxSize client = GetClientSize();
        m_columns->Resize(client.x, client.y);
        ApplyBoxes();
    }
    event.Skip();
}

// The widget changes its own flags or height first and then calls this; TakeOver has to precede
// the layout, or the old box values would be laid out and written back over the change.
void CGadgetsFrame::RelayoutWidget(CGGChild* widget)
{
    const int number = NumberOf(widget);
    if (number < 0)
        return;
    TakeOver(widget);
    m_columns->RelayoutWidget(number);
    ApplyBoxes();
}

void CGadgetsFrame::ShowHiddenWidgets()
{
    for (CGGChild* widget : m_widgets)
        widget->ShowAgain();
}

bool CGadgetsFrame::HasWidgetsToShowAgain() const
{
    for (const CGGChild* widget : m_widgets) {
        if (widget->CanShowAgain())
            return true;
    }
    return false;
}

void CGadgetsFrame::SetSideBarCollapsed(bool collapsed, CGGChild* widget)
{
    const int number = NumberOf(widget);
    if (number < 0)
        return;
    TakeOver(widget);
    m_columns->SetSideBarCollapsed(collapsed, number);
    ApplyBoxes();
}

std::vector<CGGChild*> CGadgetsFrame::LeftColumn() const
{
    std::vector<CGGChild*> column;
    if (m_columns) {
        for (const int number : m_columns->LeftColumn())
            column.push_back(m_widgets[static_cast<std::size_t>(number)]);
    }
    return column;
}

std::vector<CGGChild*> CGadgetsFrame::RightColumn() const
{
    std::vector<CGGChild*> column;
    if (m_columns) {
        for (const int number : m_columns->RightColumn())
            column.push_back(m_widgets[static_cast<std::size_t>(number)]);
    }
    return column;
}

// Not a pure lookup in spite of const: MatchesIndex is asked to select, so a match by sub-tab name
// also brings that sub-tab to the front. The left column is searched completely before the right.
CGGChild* CGadgetsFrame::FindChild(const CString& name, DWORD typeMask) const
{
    for (const auto& column : {LeftColumn(), RightColumn()}) {
        for (CGGChild* widget : column) {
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
    return innerView ? widget->GetInnerView() : widget;
}

// The owner bar's message target goes along as the owner of the sub-tab's page, so SetOwnerBars
// has to have run for it to be non-null.
void CGadgetsFrame::ShowInclusiveServicesTab(const CString* data)
{
    if (CGGChild* widget = FindChild(L"TabbedView", MaskTabbed))
        widget->ShowInclusiveServicesTab(data, m_ownerBarTarget);
}

void CGadgetsFrame::CloseWidgetTab(const CString& widgetName, const CString& tabName)
{
    if (CGGChild* widget = FindChild(widgetName, MaskTabbed))
        widget->CloseTabByIndex(tabName);
}
