#pragma once

// The marks of the name and airport drop-down that decide what it tells its owner, kept apart
// from the window so that the key and mouse rules can be followed without one:
//
//   item-clicked  a row was clicked or selected since the owner last asked; keeps the owner
//                 from pulling the focus back when its field reports the focus lost
//   Enter         a row was taken with Enter (the application's Enter search asks for it)
//   top row       the row selected last is the first row
//   selection     the row selected last, counted down by each Up or Left let go; below 0 the
//                 next Up or Left at the top returns the agent to the field
//
// Notifications to the owner (UM_CHILDNOTIFY, wParam 0): lParam 0 a row was taken, 1 the agent
// left the list without taking one, -1 the drop-down lost interest.

#include <optional>

#include "platform/WinTypes.h"

class CDropDownMarks
{
public:
    static constexpr LPARAM kRowTaken = 0;
    static constexpr LPARAM kLeftWithoutRow = 1;
    static constexpr LPARAM kLostInterest = -1;

    // A new list: no row selected yet, the top-row mark cleared (a server answer is shown).
    void OnListFilled();
    // A row was clicked, or the mouse pressed on the drop-down.
    void OnClicked() { m_itemClicked = true; }
    // The list made row `index` the selected one.
    void OnRowSelected(int index);
    // Enter on the list: the row is taken.
    LPARAM OnEnter();
    // Up or Left let go: the notification when the agent was already at the top.
    std::optional<LPARAM> OnUpOrLeftReleased(bool hasOwner);
    // A command reached the drop-down while its list has no focus: whether it lost interest.
    bool LosesInterest(bool listFocused, bool hasOwner) const { return !listFocused && hasOwner && !m_topRow; }

    void MarkItemClicked() { m_itemClicked = true; }
    bool TakeItemClicked();
    // In mode 1 (hotel names) Enter both takes the row and starts the search: false, and the
    // mark stays. Other modes: the mark, cleared.
    bool TakeEnterPressed(int mode);
    // Hotel names (mode 1): whether Enter took a row, so that the search runs as well; the mark
    // is taken. Other modes: false.
    bool TakeEnterSearch(int mode);

    int SelectionIndex() const { return m_selection; }
    bool TopRow() const { return m_topRow; }

private:
    bool m_topRow = false;
    bool m_itemClicked = false;
    bool m_enter = false;
    int m_selection = -1;
};
