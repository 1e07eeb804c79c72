#include "platform/wx/TabOrder.h"

#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/grid.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

bool TakesFocus(const wxWindow* window)
{
    return window->IsShown() && window->IsEnabled() && !window->IsTopLevel();
}

std::vector<wxWindow*> TabChildren(wxWindow* window, bool forward)
{
    std::vector<wxWindow*> children;
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window)) {
        if (wxWindow* page = book->GetCurrentPage())
            children.push_back(page);
    } else if (dynamic_cast<wxGrid*>(window) == nullptr) {
        children.assign(window->GetChildren().begin(), window->GetChildren().end());
    }
    if (!forward)
        std::reverse(children.begin(), children.end());
    return children;
}

// Whether `window` takes the focus itself rather than through a child: a control without
// children, a grid or a control made of inner windows, and a notebook, whose tabs come before
// its page. A panel with children never does: its children do.
bool TakesFocusItself(const wxWindow* window)
{
    if (dynamic_cast<const wxBookCtrlBase*>(window) != nullptr)
        return true;
    if (window->GetChildren().IsEmpty())
        return window->AcceptsFocusFromKeyboard();
    const bool composite =
        dynamic_cast<const wxGrid*>(window) != nullptr || dynamic_cast<const wxControl*>(window) != nullptr;
    return composite && window->AcceptsFocus();
}

// The step from `child` to its next sibling that holds a window taking the focus, going up
// through the parents until `stop` (exclusive) or a top-level window, which wraps around when
// `wrap`.
wxWindow* NextFrom(wxWindow* from, bool forward, const wxWindow* stop, bool wrap)
{
    wxWindow* child = from;
    for (wxWindow* parent = from->GetParent(); parent != nullptr && child != stop;
         child = parent, parent = parent->GetParent()) {
        const std::vector<wxWindow*> children = TabChildren(parent, forward);
        const auto self = std::find(children.begin(), children.end(), child);
        if (self == children.end())
            return nullptr;
        for (auto next = self + 1; next != children.end(); ++next) {
            if (wxWindow* found = TabOrder::FirstIn(*next, forward))
                return found;
        }
        if (parent == stop)
            return nullptr;
        if (parent->IsTopLevel()) {
            if (!wrap)
                return nullptr;
            for (auto next = children.begin(); next != self; ++next) {
                if (wxWindow* found = TabOrder::FirstIn(*next, forward))
                    return found;
            }
            return nullptr;
        }
        // Going backward, a container that takes the focus itself (a notebook's tabs) comes
        // before its children.
        if (!forward && TakesFocus(parent) && TakesFocusItself(parent))
            return parent;
    }
    return nullptr;
}

}  // namespace

namespace TabOrder {

wxWindow* FirstIn(wxWindow* window, bool forward)
{
    if (!TakesFocus(window))
        return nullptr;
    const bool itself = TakesFocusItself(window);
    if (forward && itself)
        return window;
    for (wxWindow* child : TabChildren(window, forward)) {
        if (wxWindow* found = FirstIn(child, forward))
            return found;
    }
    return !forward && itself ? window : nullptr;
}

wxWindow* Next(wxWindow* from, bool forward)
{
    return NextFrom(from, forward, nullptr, true);
}

wxWindow* NextWithin(wxWindow* container, wxWindow* from, bool forward)
{
    if (container == nullptr || from == nullptr || from == container || !container->IsDescendant(from))
        return nullptr;
    return NextFrom(from, forward, container, false);
}

void Focus(wxWindow* window)
{
    if (window == nullptr)
        return;
    if (auto* grid = dynamic_cast<wxGrid*>(window))
        grid->GetGridWindow()->SetFocus();
    else
        window->SetFocus();
}

int PageStep(const wxKeyEvent& event)
{
    if (!event.ControlDown() || event.AltDown() || event.MetaDown())
        return 0;
    switch (event.GetKeyCode()) {
    case WXK_TAB:
        return event.ShiftDown() ? -1 : 1;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return event.ShiftDown() ? 0 : 1;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return event.ShiftDown() ? 0 : -1;
    default:
        return 0;
    }
}

int TabStep(const wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown() || event.MetaDown())
        return 0;
    return event.ShiftDown() ? -1 : 1;
}

}  // namespace TabOrder
