/*
 * Replaces the get_accessible function of a widget's GTK class with one that looks first at data
 * attached to the asked widget: the object made earlier, then a maker to run, and failing both the
 * function the class had before. Installing attaches the maker and drops any object made so far;
 * releasing drops both, and destroying the widget drops the object. The replaced functions sit in
 * one static map keyed by class, and a class once hooked stays hooked.
 */
#include "platform/wx/AccessibleHook.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <map>
#include <memory>

namespace {

using GetAccessible = AtkObject* (*)(GtkWidget*);

// The class answers the hook replaced, per widget class it was installed on.
std::map<GType, GetAccessible>& OriginalAnswers()
{
    static std::map<GType, GetAccessible> answers;
    return answers;
}

GQuark MakerQuark()
{
    return g_quark_from_static_string("vel-accessible-maker");
}

// What is stored under this key is one reference without a destroy function, so ForgetWidget has
// to give it back.
GQuark MadeQuark()
{
    return g_quark_from_static_string("vel-accessible-made");
}

void DeleteMaker(gpointer maker)
{
    delete static_cast<AccessibleHook::Maker*>(maker);
}

// The widget goes: its object outlives it as long as an assistive technology holds it, and must
// then say it is defunct rather than reach a freed widget.
void ForgetWidget(GtkWidget* widget, gpointer)
{
    // Stealing empties the slot first, so a second call, such as a destroy after a release, finds
    // nothing to do.
    gpointer made = g_object_steal_qdata(G_OBJECT(widget), MadeQuark());
    if (made != nullptr) {
        gtk_accessible_set_widget(GTK_ACCESSIBLE(made), nullptr);
        g_object_unref(made);
    }
}

AtkObject* Make(GtkWidget* widget, const AccessibleHook::Maker& maker)
{
    AtkObject* object = maker(widget);
    gtk_accessible_set_widget(GTK_ACCESSIBLE(object), widget);
    const AtkRole role = atk_object_get_role(object);
    atk_object_initialize(object, widget);
    // GTK's widget object resets the role while it initialises.
    atk_object_set_role(object, role);
    // The slot takes over the maker's reference; callers get a borrowed pointer.
    g_object_set_qdata(G_OBJECT(widget), MadeQuark(), object);
    g_signal_connect(widget, "destroy", G_CALLBACK(ForgetWidget), nullptr);
    return object;
}

// Climbs to the parent types because a class derived from a hooked one can inherit HookedAnswer
// without an entry of its own in the map.
AtkObject* AnswerOfClass(GtkWidget* widget)
{
    for (GType type = G_TYPE_FROM_INSTANCE(widget); type != 0; type = g_type_parent(type)) {
        const auto original = OriginalAnswers().find(type);
        if (original != OriginalAnswers().end())
            return original->second(widget);
    }
    return nullptr;
}

AtkObject* HookedAnswer(GtkWidget* widget)
{
    if (auto* made = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), MadeQuark())))
        return made;
    if (auto* maker = static_cast<AccessibleHook::Maker*>(g_object_get_qdata(G_OBJECT(widget), MakerQuark())))
        return Make(widget, *maker);
    return AnswerOfClass(widget);
}

void HookClassOf(GtkWidget* widget)
{
    const GType type = G_TYPE_FROM_INSTANCE(widget);
    // Hooking a class twice would record HookedAnswer as its own original, and AnswerOfClass would
    // then call itself without end.
    if (OriginalAnswers().count(type) != 0)
        return;
    auto* widgetClass = GTK_WIDGET_GET_CLASS(widget);
    OriginalAnswers()[type] = widgetClass->get_accessible;
    widgetClass->get_accessible = HookedAnswer;
}

}  // namespace

namespace AccessibleHook {

GtkWidget* WidgetOf(const wxWindow* window)
{
    if (window == nullptr)
        return nullptr;
    // A window with scroll bars sits in a frame widget; its own area takes the keyboard.
    GtkWidget* widget = const_cast<wxWindow*>(window)->GetConnectWidget();
    return widget != nullptr && GTK_IS_WIDGET(widget) ? widget : nullptr;
}

void Install(wxWindow* window, Maker maker)
{
    InstallOnWidget(WidgetOf(window), std::move(maker));
}

void InstallOnWidget(GtkWidget* widget, Maker maker)
{
    if (widget == nullptr || !GTK_IS_WIDGET(widget))
        return;
    HookClassOf(widget);
    ForgetWidget(widget, nullptr);
    g_object_set_qdata_full(G_OBJECT(widget), MakerQuark(), new Maker(std::move(maker)), DeleteMaker);
}

void Release(wxWindow* window)
{
    ReleaseWidget(WidgetOf(window));
}

void ReleaseWidget(GtkWidget* widget)
{
    if (widget == nullptr || !GTK_IS_WIDGET(widget))
        return;
    // Clearing the slot runs DeleteMaker, which also frees whatever the maker captured.
    g_object_set_qdata(G_OBJECT(widget), MakerQuark(), nullptr);
    ForgetWidget(widget, nullptr);
}

AtkObject* MadeFor(const wxWindow* window)
{
    GtkWidget* widget = WidgetOf(window);
    return widget == nullptr ? nullptr : static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), MadeQuark()));
}

AtkObject* AccessibleOf(const wxWindow* window)
{
    GtkWidget* widget = WidgetOf(window);
    return widget == nullptr ? nullptr : gtk_widget_get_accessible(widget);
}

}  // namespace AccessibleHook
