#pragma once

// Auto-completion for a text field: while the agent types, a drop-down (CACListWnd) under the
// field lists every candidate that begins with the text. Up, Down, Page Up, Page Down, Home and
// End move through the list and copy the entry into the field; a click takes an entry; Enter and
// Escape close the list (and do not reach the dialog while it is open). The owner supplies the
// candidates and replaces them after a change.

#include <memory>
#include <string>

#include "platform/WinTypes.h"

class wxTextCtrl;
class wxKeyEvent;
class wxCommandEvent;
class wxFocusEvent;
class wxWindowDestroyEvent;
class CACListWnd;

class CACEdit
{
public:
    static constexpr int ModeWholeText = 1;

    CACEdit() = default;
    ~CACEdit();
    CACEdit(const CACEdit&) = delete;
    CACEdit& operator=(const CACEdit&) = delete;

    // Binds to the field and makes the list window; a second call does nothing.
    void Init(wxTextCtrl* field);
    void SetMode(int mode) { m_mode = mode; }
    void AddSearchString(const std::wstring& text);
    void RemoveSearchAll();
    // Handles a navigation key, Enter or Escape while the list is shown; false when not handled.
    bool HandleKey(int keyCode, bool takeSelection);
    bool IsListShown() const;
    CACListWnd* List() const { return m_list; }

private:
    void OnChange();
    void OnText(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnFieldDestroyed(wxWindowDestroyEvent& event);
    void TakeChosen();

    wxTextCtrl* m_field = nullptr;
    CACListWnd* m_list = nullptr;
    int m_mode = ModeWholeText;
    bool m_busy = false;
};
