/*
 * Answers ATK's questions about owner-drawn controls and plain frames with a GObject class derived
 * from GTK's container accessible. MakerOf turns a window and its description into a maker, which
 * is handed to AccessibleHook; the object it makes owns an SControlState, and name, checked state
 * and action come from the callbacks kept there, asked anew at each question. Those callbacks may
 * reach into the window, so they are called only while the widget exists. NameAccessibleControl
 * takes another path: it sets a fixed name and label relations on the accessible object found for
 * a window.
 */
#include "platform/wx/AccessibleControl.h"

#include <gtk/gtk.h>
#include <gtk/gtk-a11y.h>
#include <wx/window.h>

#include <vector>

#include "platform/wx/AccessibleHook.h"

namespace {

// One per accessible object: allocated by the maker in MakerOf, deleted by Finalize.
struct SControlState
{
    SAccessibleControl control;
    // Stays nullptr for an object made through NameAccessibleWidget. RunAction is the one reader,
    // and it tests for an action first, which such an object does not have.
    wxWindow* window = nullptr;
    std::string name;  // the last name handed out: ATK keeps only the pointer
};

}  // namespace

extern "C" {

// A container's object: a control made of windows (a grid in its frame) keeps its children.
typedef struct
{
    // The parent instance must be the first member, since GObject casts between the two types by
    // address.
    GtkContainerAccessible parent;
    SControlState* state;
} VelControlAccessible;

typedef struct
{
    GtkContainerAccessibleClass parent;
} VelControlAccessibleClass;

static void vel_control_accessible_action_init(AtkActionIface* iface);

// The macro defines vel_control_accessible_get_type and the parent class pointer that
// ControlStates and Finalize chain up through.
G_DEFINE_TYPE_WITH_CODE(VelControlAccessible, vel_control_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE,
    G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, vel_control_accessible_action_init))
}

namespace {

// The result is nullptr from vel_control_accessible_init until the maker assigns the state, so
// callers must allow for that.
SControlState* StateOf(gpointer object)
{
    return reinterpret_cast<VelControlAccessible*>(object)->state;
}

// An accessible object is reference counted and can outlive its widget; GTK then gives nullptr
// here, and the callbacks that refer to the window must no longer run.
bool HasWidget(gpointer object)
{
    return gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) != nullptr;
}

const gchar* ControlName(AtkObject* object)
{
    // A name set with atk_object_set_name, as NameAccessibleControl does, wins over the callback.
    if (object->name != nullptr)
        return object->name;
    SControlState* state = StateOf(object);
    if (state == nullptr || !state->control.name || !HasWidget(object))
        return nullptr;
    // Doubled marks are parked as \x01 while the single ones are removed, then come back as one:
    // "Save && E&xit" becomes "Save & Exit". Removing the single marks first would lose the
    // literal one as well.
    wxString name = state->control.name();
    // The mnemonic mark of a caption is no part of what is read.
    name.Replace("&&", "\x01");
    name.Replace("&", "");
    name.Replace("\x01", "&");
    // The returned pointer stays valid until the next question for this name or until Finalize, so
    // it must not point into the local string.
    state->name = name.utf8_string();
    return state->name.c_str();
}

// Extends the set built by the GTK parent class, whose reference passes on to the caller. A
// control without a `checked` callback is not even checkable, so a push button is not read as an
// unchecked box.
AtkStateSet* ControlStates(AtkObject* object)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(vel_control_accessible_parent_class)->ref_state_set(object);
    SControlState* state = StateOf(object);
    if (state != nullptr && state->control.checked && HasWidget(object)) {
        atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
        if (state->control.checked())
            atk_state_set_add_state(states, ATK_STATE_CHECKED);
    }
    return states;
}

gint ActionCount(AtkAction* action)
{
    SControlState* state = StateOf(action);
    return state != nullptr && state->control.action ? 1 : 0;
}

// TRUE means that the action was queued, not that it has run. A disabled window refuses it, as it
// would refuse a click.
gboolean RunAction(AtkAction* action, gint index)
{
    SControlState* state = StateOf(action);
    if (index != 0 || state == nullptr || !state->control.action || !HasWidget(action) || !state->window->IsEnabled())
        return FALSE;
    // CallAfter copies the callable into a pending event of the window, so the action may open a
    // dialog or destroy the control without doing so inside ATK's call.
    state->window->CallAfter(state->control.action);
    return TRUE;
}

const gchar* ActionName(AtkAction* action, gint index)
{
    SControlState* state = StateOf(action);
    if (index != 0 || state == nullptr || !state->control.action)
        return nullptr;
    return state->control.actionName.c_str();
}

// The state goes before the parent's finalize, which must come last because it ends in freeing the
// instance.
void Finalize(GObject* object)
{
    delete StateOf(object);
    reinterpret_cast<VelControlAccessible*>(object)->state = nullptr;
    G_OBJECT_CLASS(vel_control_accessible_parent_class)->finalize(object);
}

}  // namespace

extern "C" {

static void vel_control_accessible_init(VelControlAccessible* self)
{
    self->state = nullptr;
}

static void vel_control_accessible_class_init(VelControlAccessibleClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    ATK_OBJECT_CLASS(klass)->get_name = ControlName;
    ATK_OBJECT_CLASS(klass)->ref_state_set = ControlStates;
}

static void vel_control_accessible_action_init(AtkActionIface* iface)
{
    iface->get_n_actions = ActionCount;
    iface->do_action = RunAction;
    iface->get_name = ActionName;
}
}

namespace {

// The maker holds copies of the description, and each object it makes gets a state of its own; no
// two objects share a name buffer.
AccessibleHook::Maker MakerOf(wxWindow* window, const SAccessibleControl& control)
{
    return [window, control](GtkWidget*) {
        auto* object = static_cast<VelControlAccessible*>(g_object_new(vel_control_accessible_get_type(), nullptr));
        object->state = new SControlState{control, window, {}};
        atk_object_set_role(ATK_OBJECT(object), control.role);
        return ATK_OBJECT(object);
    };
}

}  // namespace

void MakeAccessibleControl(wxWindow* window, SAccessibleControl control)
{
    AccessibleHook::Install(window, MakerOf(window, control));
}

// A scrolled window has an outer widget (its handle) and an inner one that holds the content. Both
// get the same name, the outer as scroll pane and the inner as panel; where they are one widget,
// only the panel is installed.
void NameAccessibleFrames(wxWindow* window, std::function<wxString()> name)
{
    SAccessibleControl panel{
        .role = ATK_ROLE_PANEL, .name = std::move(name), .actionName = {}, .action = {}, .checked = {}};
    GtkWidget* outer = static_cast<GtkWidget*>(window->GetHandle());
    GtkWidget* inner = AccessibleHook::WidgetOf(window);
    if (outer != nullptr && outer != inner) {
        SAccessibleControl frame = panel;
        frame.role = ATK_ROLE_SCROLL_PANE;
        AccessibleHook::InstallOnWidget(outer, MakerOf(window, frame));
    }
    AccessibleHook::Install(window, MakerOf(window, panel));
}

// Finds the outer widget through GetHandle again, so it must run while the window still has its
// handle.
void ReleaseAccessibleFrames(wxWindow* window)
{
    AccessibleHook::ReleaseWidget(static_cast<GtkWidget*>(window->GetHandle()));
    AccessibleHook::Release(window);
}

void NameAccessibleWidget(GtkWidget* widget, AtkRole role, std::function<wxString()> name)
{
    AccessibleHook::InstallOnWidget(widget,
        MakerOf(nullptr, {.role = role, .name = std::move(name), .actionName = {}, .action = {}, .checked = {}}));
}

// Only announces the change. A reader that asks back gets its answer from the `checked` callback,
// so the control must have taken on the new state before this call.
void NotifyAccessibleChecked(wxWindow* window, bool checked)
{
    if (AtkObject* object = AccessibleHook::MadeFor(window))
        atk_object_notify_state_change(object, ATK_STATE_CHECKED, checked);
}

namespace {

// The labels `object` was linked to before: a control that moved, or whose row changed, stands
// by another label now, and a reader must not hear the old one with it.
void UnlinkLabels(AtkObject* object, AtkObject* keep)
{
    AtkRelationSet* relations = atk_object_ref_relation_set(object);
    AtkRelation* labelledBy = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    // The targets are copied out first, because removing a relationship changes the array being
    // walked.
    std::vector<AtkObject*> old;
    if (labelledBy != nullptr) {
        GPtrArray* targets = atk_relation_get_target(labelledBy);
        for (guint index = 0; index < targets->len; ++index)
            if (auto* target = static_cast<AtkObject*>(g_ptr_array_index(targets, index)); target != keep)
                old.push_back(target);
    }
    g_object_unref(relations);
    // The relation is stored on both sides, labelled-by on the control and label-for on the label,
    // so both ends must be taken off.
    for (AtkObject* label : old) {
        atk_object_remove_relationship(object, ATK_RELATION_LABELLED_BY, label);
        atk_object_remove_relationship(label, ATK_RELATION_LABEL_FOR, object);
    }
}

}  // namespace

void NameAccessibleControl(wxWindow* control, const wxString& name, wxWindow* label)
{
    AtkObject* object = AccessibleHook::AccessibleOf(control);
    if (object == nullptr)
        return;
    // A label's caption becomes a plain name: " &Name: " is trimmed to "Name:" and then loses the
    // colon, giving "Name". Trimming comes first, or the blank at the end would hide the colon.
    wxString spoken = name;
    spoken.Replace("&", "");
    spoken.Trim().Trim(false);
    if (spoken.EndsWith(":"))
        spoken.RemoveLast();
    atk_object_set_name(object, spoken.utf8_str());
    AtkObject* labelObject = AccessibleHook::AccessibleOf(label);
    // Runs also when there is no label window, in which case `keep` is nullptr and all old labels
    // are unlinked.
    UnlinkLabels(object, labelObject);
    if (labelObject == nullptr)
        return;
    AtkRelationSet* relations = atk_object_ref_relation_set(object);
    // The tests for an existing target let this be called repeatedly with the same label without
    // adding the relation twice.
    if (!atk_relation_set_contains_target(relations, ATK_RELATION_LABELLED_BY, labelObject))
        atk_object_add_relationship(object, ATK_RELATION_LABELLED_BY, labelObject);
    g_object_unref(relations);
    AtkRelationSet* labelRelations = atk_object_ref_relation_set(labelObject);
    if (!atk_relation_set_contains_target(labelRelations, ATK_RELATION_LABEL_FOR, object))
        atk_object_add_relationship(labelObject, ATK_RELATION_LABEL_FOR, object);
    g_object_unref(labelRelations);
}
