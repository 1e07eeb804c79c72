/*
 * Presents the tabs as ATK objects of two GObject types, a strip and its tabs, whose answers come
 * from the callbacks the owner passed in. The constructor only installs a maker; the strip object
 * appears at the first question, and TabAt then makes tab objects by position and keeps them.
 * Questions about tabs pass through TabsOf, which yields nothing once the window side has gone, so
 * objects still held by a reader stop calling the callbacks. Choosing a tab is queued on the
 * window, while Update compares the present count and choice with those last told and sends the
 * differences as signals.
 */
#include "platform/wx/AccessibleTabStrip.h"

#include <gtk/gtk.h>
#include <gtk/gtk-a11y.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <map>
#include <string>
#include <utility>

#include "platform/wx/AccessibleHook.h"

// Among the strip's children its own windows (a close button on the chosen tab) come first,
// as GTK counts them, then the tabs.

namespace {

// Belongs to the strip object and is deleted in StripFinalize.
struct SStripState
{
    SAccessibleTabs tabs;
    wxWindow* window = nullptr;
    bool live = true;                 // false once the C++ side went
    // Keyed by position, and kept when tabs go: after a drop from 4 tabs to 3, the object at 3
    // stays here and serves again once there is a fourth tab.
    std::map<int, AtkObject*> items;  // a reference each
    // Holds the bytes StripName returns, which stay valid until the next question for the name.
    std::string name;
};

struct STabState
{
    AtkObject* strip = nullptr;  // no reference: the strip holds the tab, and clears this when it goes
    int index = 0;
    std::string name;
};

}  // namespace

extern "C" {

// GObject allocates instances as raw memory and runs no C++ constructors, so the state is a plain
// pointer filled in later. The parent struct must stay the first member for the casts between the
// types to hold.
typedef struct
{
    GtkContainerAccessible parent;
    SStripState* state;
} VelTabStripAccessible;

typedef struct
{
    GtkContainerAccessibleClass parent;
} VelTabStripAccessibleClass;

typedef struct
{
    AtkObject parent;
    STabState* state;
} VelTabAccessible;

typedef struct
{
    AtkObjectClass parent;
} VelTabAccessibleClass;

static void vel_tab_strip_accessible_selection_init(AtkSelectionIface* iface);
static void vel_tab_accessible_component_init(AtkComponentIface* iface);
static void vel_tab_accessible_action_init(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(VelTabStripAccessible, vel_tab_strip_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE,
    G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, vel_tab_strip_accessible_selection_init))

G_DEFINE_TYPE_WITH_CODE(VelTabAccessible, vel_tab_accessible, ATK_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, vel_tab_accessible_component_init)
        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, vel_tab_accessible_action_init))
}

namespace {

SStripState* StripStateOf(gpointer strip)
{
    return reinterpret_cast<VelTabStripAccessible*>(strip)->state;
}

STabState* TabStateOf(gpointer tab)
{
    return reinterpret_cast<VelTabAccessible*>(tab)->state;
}

// The strip's tabs while its window lives; nullptr after.
const SAccessibleTabs* TabsOf(gpointer strip)
{
    // The state is still null between g_object_new and the maker's assignment, and questions in
    // that span must get an empty answer.
    SStripState* state = strip == nullptr ? nullptr : StripStateOf(strip);
    if (state == nullptr || !state->live || gtk_accessible_get_widget(GTK_ACCESSIBLE(strip)) == nullptr)
        return nullptr;
    return &state->tabs;
}

int TabCount(gpointer strip)
{
    const SAccessibleTabs* tabs = TabsOf(strip);
    return tabs == nullptr ? 0 : tabs->count();
}

int SelectedTab(gpointer strip)
{
    const SAccessibleTabs* tabs = TabsOf(strip);
    return tabs == nullptr ? -1 : tabs->selected();
}

// Asks the parent class, so only real child widgets are counted; the strip's own count would
// include the tabs. With one button and three tabs this gives 1, and the tabs are children 1 to 3.
gint OwnChildCount(AtkObject* strip)
{
    return ATK_OBJECT_CLASS(vel_tab_strip_accessible_parent_class)->get_n_children(strip);
}

// The tab object of `index`, made at the first question; nullptr outside the strip.
AtkObject* TabAt(gpointer strip, int index)
{
    if (index < 0 || index >= TabCount(strip))
        return nullptr;
    // A reference into the map, so the assignment below stores the new object and its one
    // reference in place.
    AtkObject*& tab = StripStateOf(strip)->items[index];
    if (tab == nullptr) {
        auto* made = static_cast<VelTabAccessible*>(g_object_new(vel_tab_accessible_get_type(), nullptr));
        made->state = new STabState{ATK_OBJECT(strip), index, {}};
        tab = ATK_OBJECT(made);
        atk_object_set_role(tab, ATK_ROLE_PAGE_TAB);
        atk_object_set_parent(tab, ATK_OBJECT(strip));
    }
    return tab;
}

// ---- the strip

const gchar* StripName(AtkObject* object)
{
    // A name set from outside wins; otherwise the strip is called by its chosen tab, so its name
    // changes with the choice.
    if (object->name != nullptr)
        return object->name;
    const SAccessibleTabs* tabs = TabsOf(object);
    const int selected = SelectedTab(object);
    if (tabs == nullptr || selected < 0)
        return nullptr;
    wxString label = tabs->label(selected);
    StripStateOf(object)->name = label.Trim().Trim(false).utf8_string();
    return StripStateOf(object)->name.c_str();
}

gint StripChildCount(AtkObject* object)
{
    return OwnChildCount(object) + TabCount(object);
}

AtkObject* StripChild(AtkObject* object, gint index)
{
    // ATK expects a new reference from this call, hence the ref on the tab, which the map goes on
    // holding as well. With one own window, child 2 is tab 1.
    const gint own = OwnChildCount(object);
    if (index < own)
        return ATK_OBJECT_CLASS(vel_tab_strip_accessible_parent_class)->ref_child(object, index);
    AtkObject* tab = TabAt(object, index - own);
    return tab == nullptr ? nullptr : ATK_OBJECT(g_object_ref(tab));
}

void StripFinalize(GObject* object)
{
    if (SStripState* state = StripStateOf(object)) {
        for (auto& [index, tab] : state->items) {
            // A reader may keep the tab longer than the strip. The back pointer must be cleared
            // before the unref, which can free the tab together with its state.
            TabStateOf(tab)->strip = nullptr;
            g_object_unref(tab);
        }
        delete state;
    }
    reinterpret_cast<VelTabStripAccessible*>(object)->state = nullptr;
    G_OBJECT_CLASS(vel_tab_strip_accessible_parent_class)->finalize(object);
}

// ---- AtkSelection: the chosen tab

gboolean SelectionAdd(AtkSelection* strip, gint index)
{
    // The index counts all children, own windows included. The queued call carries copies of the
    // callback and the tab number, so it does not read the strip's state later. TRUE means the
    // choice was queued, not that it has happened yet.
    const SAccessibleTabs* tabs = TabsOf(strip);
    const int tab = index - OwnChildCount(ATK_OBJECT(strip));
    if (tabs == nullptr || tab < 0 || tab >= tabs->count())
        return FALSE;
    // As a click: after the reader's call has returned.
    StripStateOf(strip)->window->CallAfter([select = tabs->select, tab] { select(tab); });
    return TRUE;
}

// Here the index counts the selected children, not all children, and at most one tab is chosen, so
// only 0 can give a tab. With no choice, TabAt refuses the -1.
AtkObject* SelectionRef(AtkSelection* strip, gint index)
{
    AtkObject* tab = index == 0 ? TabAt(strip, SelectedTab(strip)) : nullptr;
    return tab == nullptr ? nullptr : ATK_OBJECT(g_object_ref(tab));
}

gint SelectionCount(AtkSelection* strip)
{
    return SelectedTab(strip) >= 0 ? 1 : 0;
}

gboolean SelectionIsChildSelected(AtkSelection* strip, gint index)
{
    const int selected = SelectedTab(strip);
    // The test for a choice is needed: with one own window and no tab chosen, child 0 gives 0 - 1
    // = -1, which would match the -1 of no choice.
    return selected >= 0 && index - OwnChildCount(ATK_OBJECT(strip)) == selected;
}

// ---- the tabs

bool IsLiveTab(gpointer tab)
{
    // A tab object is live while its position exists: when 4 tabs become 3, the object at position
    // 3 turns defunct. A strip whose window has gone counts 0 tabs, so all its tabs fail here too.
    STabState* state = TabStateOf(tab);
    return state != nullptr && state->strip != nullptr && state->index < TabCount(state->strip);
}

const gchar* TabName(AtkObject* tab)
{
    if (!IsLiveTab(tab))
        return nullptr;
    STabState* state = TabStateOf(tab);
    wxString label = TabsOf(state->strip)->label(state->index);
    // The strip pads its labels with blanks to widen the tabs; a reader reads the words.
    label.Trim().Trim(false);
    // Kept in the state because the caller receives a bare pointer; the next question for the name
    // overwrites it.
    state->name = label.utf8_string();
    return state->name.c_str();
}

AtkObject* TabParent(AtkObject* tab)
{
    STabState* state = TabStateOf(tab);
    return state == nullptr ? nullptr : state->strip;
}

// Turns a tab position into a child index, the reverse of the subtraction in StripChild.
gint TabIndex(AtkObject* tab)
{
    STabState* state = TabStateOf(tab);
    if (state == nullptr || state->strip == nullptr)
        return -1;
    return OwnChildCount(state->strip) + state->index;
}

AtkStateSet* TabStates(AtkObject* tab)
{
    AtkStateSet* states = atk_state_set_new();
    // Returns before the window or the callbacks are touched, as neither may exist for a dead tab.
    // The caller owns the set in both cases.
    if (!IsLiveTab(tab)) {
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    STabState* state = TabStateOf(tab);
    SStripState* strip = StripStateOf(state->strip);
    for (AtkStateType type :
        {ATK_STATE_VISIBLE, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_SELECTABLE, ATK_STATE_FOCUSABLE})
        atk_state_set_add_state(states, type);
    // A tab scrolled out of sight has an empty rectangle: it stays visible in ATK's sense but is
    // not showing.
    if (strip->window->IsShownOnScreen() && !strip->tabs.rect(state->index).IsEmpty())
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    // The keyboard focus lies on the strip's window, so the chosen tab reports it on the window's
    // behalf.
    if (strip->tabs.selected() == state->index) {
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
        if (strip->window->HasFocus())
            atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    }
    return states;
}

void TabFinalize(GObject* tab)
{
    delete TabStateOf(tab);
    reinterpret_cast<VelTabAccessible*>(tab)->state = nullptr;
    G_OBJECT_CLASS(vel_tab_accessible_parent_class)->finalize(tab);
}

void TabExtents(AtkComponent* tab, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates)
{
    *x = *y = *width = *height = 0;
    if (!IsLiveTab(tab))
        return;
    STabState* state = TabStateOf(tab);
    const wxWindow* window = StripStateOf(state->strip)->window;
    // The rectangle starts in client coordinates. With a tab at x 10, the client area at screen x
    // 300 and the top-level window at 250, the screen answer is 310 and the other one 60, relative
    // to the top-level window.
    wxRect rect = StripStateOf(state->strip)->tabs.rect(state->index);
    if (coordinates == ATK_XY_SCREEN)
        rect.SetPosition(window->ClientToScreen(rect.GetPosition()));
    else if (const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window)); top != nullptr)
        rect.SetPosition(window->ClientToScreen(rect.GetPosition()) - top->GetScreenPosition());
    *x = rect.x;
    *y = rect.y;
    *width = rect.width;
    *height = rect.height;
}

gint TabActionCount(AtkAction*)
{
    // The count is the same for a dead tab; TabClick is what refuses it.
    return 1;
}

gboolean TabClick(AtkAction* tab, gint index)
{
    if (index != 0 || !IsLiveTab(tab))
        return FALSE;
    STabState* state = TabStateOf(tab);
    // SelectionAdd takes a child index and subtracts the own windows again, so the tab's bare
    // position would choose the wrong tab whenever the strip has any.
    return SelectionAdd(ATK_SELECTION(state->strip), TabIndex(ATK_OBJECT(tab)));
}

const gchar* TabActionName(AtkAction*, gint index)
{
    return index == 0 ? "click" : nullptr;
}

}  // namespace

extern "C" {

static void vel_tab_strip_accessible_init(VelTabStripAccessible* self)
{
    // Stays null until the maker attaches the state; the functions that can be asked before that
    // check for it.
    self->state = nullptr;
}

static void vel_tab_strip_accessible_class_init(VelTabStripAccessibleClass* klass)
{
    // The replaced functions stay reachable through the parent class pointer, which the finalizer
    // and the child functions call on to.
    G_OBJECT_CLASS(klass)->finalize = StripFinalize;
    ATK_OBJECT_CLASS(klass)->get_name = StripName;
    ATK_OBJECT_CLASS(klass)->get_n_children = StripChildCount;
    ATK_OBJECT_CLASS(klass)->ref_child = StripChild;
}

static void vel_tab_strip_accessible_selection_init(AtkSelectionIface* iface)
{
    // Removing, clearing and selecting all are left unset, and ATK answers FALSE for those itself.
    iface->add_selection = SelectionAdd;
    iface->ref_selection = SelectionRef;
    iface->get_selection_count = SelectionCount;
    iface->is_child_selected = SelectionIsChildSelected;
}

static void vel_tab_accessible_init(VelTabAccessible* self)
{
    self->state = nullptr;
}

static void vel_tab_accessible_class_init(VelTabAccessibleClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = TabFinalize;
    ATK_OBJECT_CLASS(klass)->get_name = TabName;
    ATK_OBJECT_CLASS(klass)->get_parent = TabParent;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = TabIndex;
    ATK_OBJECT_CLASS(klass)->ref_state_set = TabStates;
}

static void vel_tab_accessible_component_init(AtkComponentIface* iface)
{
    iface->get_extents = TabExtents;
}

static void vel_tab_accessible_action_init(AtkActionIface* iface)
{
    iface->get_n_actions = TabActionCount;
    iface->do_action = TabClick;
    iface->get_name = TabActionName;
}
}

CAccessibleTabStrip::CAccessibleTabStrip(wxWindow* window, SAccessibleTabs tabs)
    : m_window(window)
{
    // Both must be read before the capture below moves the callbacks out of the parameter. The
    // window needs its GTK widget by now, since Install does nothing without one.
    m_toldCount = tabs.count();
    m_toldSelected = tabs.selected();
    AccessibleHook::Install(window, [window, tabs = std::move(tabs)](GtkWidget*) {
        auto* strip = static_cast<VelTabStripAccessible*>(g_object_new(vel_tab_strip_accessible_get_type(), nullptr));
        // Copies the callbacks instead of moving them, so the maker could build another strip. The
        // role is set before returning because the hook reads it and restores it after
        // initialising.
        strip->state = new SStripState{tabs, window, true, {}, {}};
        atk_object_set_role(ATK_OBJECT(strip), ATK_ROLE_PAGE_TAB_LIST);
        return ATK_OBJECT(strip);
    });
}

CAccessibleTabStrip::~CAccessibleTabStrip()
{
    // Must come before Release, after which MadeFor finds nothing. The window has to be alive
    // still, as both calls ask it for its widget.
    if (AtkObject* strip = AccessibleHook::MadeFor(m_window))
        StripStateOf(strip)->live = false;
    AccessibleHook::Release(m_window);
}

void CAccessibleTabStrip::Update()
{
    AtkObject* strip = AccessibleHook::MadeFor(m_window);
    // Without a strip object nobody has asked yet: the told values stay as they are and nothing is
    // sent.
    const int count = strip == nullptr ? m_toldCount : TabCount(strip);
    const int selected = strip == nullptr ? m_toldSelected : SelectedTab(strip);
    if (strip != nullptr) {
        const gint own = OwnChildCount(strip);
        // Going from 5 tabs to 3 reports positions 3 and 4. Their objects are looked up in the map
        // because TabAt refuses positions past the new count; a tab never asked for is reported
        // without an object.
        for (int index = count; index < m_toldCount; ++index) {
            auto& items = StripStateOf(strip)->items;
            const auto made = items.find(index);
            g_signal_emit_by_name(
                strip, "children-changed::remove", own + index, made == items.end() ? nullptr : made->second);
        }
        // Going from 3 tabs to 5 makes the objects for 3 and 4 now, since the signal carries the
        // new child.
        for (int index = m_toldCount; index < count; ++index)
            g_signal_emit_by_name(strip, "children-changed::add", own + index, TabAt(strip, index));
        if (selected != m_toldSelected) {
            // Yields nothing when there was no choice before or the old position no longer exists,
            // so no state change is sent for it.
            if (AtkObject* old = TabAt(strip, m_toldSelected))
                atk_object_notify_state_change(old, ATK_STATE_SELECTED, FALSE);
            if (AtkObject* chosen = TabAt(strip, selected)) {
                atk_object_notify_state_change(chosen, ATK_STATE_SELECTED, TRUE);
                g_signal_emit_by_name(strip, "active-descendant-changed", chosen);
            }
            g_signal_emit_by_name(strip, "selection-changed");
        }
    }
    // Stored last, because the comparisons above need the old values.
    m_toldCount = count;
    m_toldSelected = selected;
}
