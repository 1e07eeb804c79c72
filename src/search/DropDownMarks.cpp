/*
 * Holds the state that decides what a drop-down list reports after keys and clicks. Events set
 * marks, and the Take methods hand a mark over once, clearing it as they return it. The Enter mark
 * has two readers separated by mode, so neither can use up the mark meant for the other.
 */
#include "search/DropDownMarks.h"

#include "search/SearchBarIds.h"

void CDropDownMarks::OnListFilled()
{
    m_topRow = false;
}

void CDropDownMarks::OnRowSelected(int index)
{
    m_itemClicked = true;
    m_selection = index;
    m_topRow = index == 0;
}

LPARAM CDropDownMarks::OnEnter()
{
    m_enter = true;
    return kRowTaken;
}

std::optional<LPARAM> CDropDownMarks::OnUpOrLeftReleased(bool hasOwner)
{
    // The list moved the selection on the key-down; only the release after row 0 was reached
    // leaves the list.
    std::optional<LPARAM> notification;
    // Tested before the decrement: with row 0 selected, the first release only lowers the
    // selection to -1 and the second one notifies.
    if (hasOwner && m_selection < 0)
        notification = kLeftWithoutRow;
    if (m_selection >= 0)
        --m_selection;
    return notification;
}

bool CDropDownMarks::TakeItemClicked()
{
    const bool clicked = m_itemClicked;
    m_itemClicked = false;
    return clicked;
}

bool CDropDownMarks::TakeEnterPressed(int mode)
{
    if (mode == BarId::NotifyHotelName)
        return false;
    const bool enter = m_enter;
    m_enter = false;
    return enter;
}

bool CDropDownMarks::TakeEnterSearch(int mode)
{
    if (mode != BarId::NotifyHotelName)
        return false;
    const bool enter = m_enter;
    m_enter = false;
    return enter;
}
