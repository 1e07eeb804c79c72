/*
 * Narrows a list of candidates to those that begin with the typed text and moves a selection and a
 * top row over the result. Filter copies the matches into m_shown, and m_selection and m_top are
 * positions in that copy, so they are checked again whenever the matches or the visible rows
 * change. Key moves go through SetSelection and EnsureVisible, which keep both in range.
 */
#include "shell/ACListModel.h"

#include <algorithm>

#include "platform/CString.h"

namespace {

// Upper case by the program's own rules (Latin, Polish and the other letters of the tables),
// the same in every locale.
std::wstring Upper(const std::wstring& text)
{
    CString upper(text.c_str());
    upper.MakeUpper();
    return upper.Std();
}

}  // namespace

void CACListModel::RemoveAll()
{
    m_candidates.clear();
    m_shown.clear();
    ResetView();
}

bool CACListModel::Filter(const std::wstring& text)
{
    const std::size_t previous = m_shown.size();
    if (text.empty()) {
        m_shown.clear();
        ResetView();
        return false;
    }
    m_shown.clear();
    const std::wstring needle = Upper(text);
    for (const std::wstring& candidate : m_candidates) {
        if (Upper(candidate).starts_with(needle))
            m_shown.push_back(candidate);
    }
    if (m_shown.empty()) {
        ResetView();
        return false;
    }
    // With an unchanged count the old index is still in range and stays; with another count it
    // might not be.
    if (m_shown.size() != previous)
        m_selection = -1;
    // Stable, so entries that differ only in case keep the order they were added in.
    std::stable_sort(m_shown.begin(), m_shown.end(),
        [](const std::wstring& a, const std::wstring& b) { return Upper(a) < Upper(b); });
    // Fewer matches can leave the top too far down: from 12, with 8 matches and 5 visible rows, it
    // goes to 3.
    SetTop(m_top);
    return true;
}

void CACListModel::SetVisibleRows(int rows)
{
    m_visibleRows = std::max(rows, 1);
    SetTop(m_top);
}

bool CACListModel::SetTop(int top)
{
    // The inner max keeps the upper bound at 0 when the list is shorter than the window, as clamp
    // needs bounds in order.
    top = std::clamp(top, 0, std::max(GetCount() - m_visibleRows, 0));
    if (top == m_top)
        return false;
    m_top = top;
    return true;
}

void CACListModel::SetSelection(int index)
{
    m_selection = index >= 0 && index < GetCount() ? index : -1;
}

std::wstring CACListModel::GetSelectedText() const
{
    if (m_shown.empty())
        return {};
    return m_shown[static_cast<std::size_t>(m_selection >= 0 ? m_selection : 0)];
}

std::wstring CACListModel::MoveSelection(EKey key)
{
    const int count = GetCount();
    int selection = m_selection;
    switch (key) {
    case EKey::PageUp:
        selection = std::max(selection - m_visibleRows, 0);
        break;
    case EKey::Home:
        selection = 0;
        break;
    case EKey::PageDown:
        selection = std::min(selection + m_visibleRows, count - 1);
        break;
    case EKey::End:
        selection = count - 1;
        break;
    case EKey::Up:
        selection -= 1;
        break;
    case EKey::Down:
        selection += 1;
        break;
    }
    // Only Up and Down wrap, as the page keys stop at the ends. With nothing selected (-1), Up
    // gives the last entry and Down the first.
    if (selection < 0)
        selection = count - 1;
    if (selection >= count)
        selection = 0;
    SetSelection(selection);
    EnsureVisible(m_selection);
    return GetSelectedText();
}

bool CACListModel::EnsureVisible(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    if (index < m_top)
        return SetTop(index);
    // Puts the index in the last visible row: index 9 with 5 rows gives top 5.
    if (index >= m_top + m_visibleRows)
        return SetTop(index - m_visibleRows + 1);
    return false;
}

void CACListModel::ResetView()
{
    m_selection = -1;
    m_top = 0;
}
