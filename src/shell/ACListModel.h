#pragma once

// The candidates of an auto-complete field and the part of them its drop-down shows: every
// candidate that begins with the typed text (case ignored), sorted alphabetically without regard
// to case, with a selection and a scrolled top row. The list window (CACListWnd) draws it and
// the field (CACEdit) hands keys and clicks to it.

#include <string>
#include <vector>

class CACListModel
{
public:
    enum class EKey
    {
        PageUp,
        PageDown,
        Home,
        End,
        Up,
        Down
    };

    void AddCandidate(std::wstring text) { m_candidates.push_back(std::move(text)); }
    void RemoveAll();
    const std::vector<std::wstring>& Candidates() const { return m_candidates; }

    // Filters by `text`; false (nothing to show, the list hides) for an empty text or no match.
    // A changed number of matches clears the selection.
    bool Filter(const std::wstring& text);
    const std::vector<std::wstring>& Shown() const { return m_shown; }
    int GetCount() const { return static_cast<int>(m_shown.size()); }

    void SetVisibleRows(int rows);
    int GetVisibleRows() const { return m_visibleRows; }
    int GetTop() const { return m_top; }
    // Keeps the top within 0 .. count - visible rows; true when it moved.
    bool SetTop(int top);
    int GetSelection() const { return m_selection; }
    // -1 or an index of the shown entries.
    void SetSelection(int index);

    // The selected entry, or the first when none is selected; empty when none is shown.
    std::wstring GetSelectedText() const;
    // Moves the selection by a key (wrapping at both ends) and scrolls it into view; returns the
    // selected text.
    std::wstring MoveSelection(EKey key);
    // Scrolls until `index` is in the visible rows; true when the top moved.
    bool EnsureVisible(int index);
    // What hiding the list resets.
    void ResetView();

private:
    std::vector<std::wstring> m_candidates;
    std::vector<std::wstring> m_shown;
    int m_visibleRows = 1;
    int m_top = 0;
    int m_selection = -1;
};
