/*
 * Connects a text field to its drop-down list by binding to the field's events. Typing passes the
 * field's text to the list for matching, while navigation keys and clicks run through HandleKey,
 * which writes the entry back into the field. Init has to come first; until then, and after the
 * field is destroyed, the list pointer is null and the methods do nothing.
 */
#include "shell/ui/ACEdit.h"

#include <wx/textctrl.h>

#include "shell/ui/ACListWnd.h"

namespace {

// Leaves `key` untouched when it returns false, so callers must test the result before using it.
bool KeyOf(int keyCode, CACListModel::EKey& key)
{
    switch (keyCode) {
    case WXK_PAGEUP:
        key = CACListModel::EKey::PageUp;
        return true;
    case WXK_PAGEDOWN:
        key = CACListModel::EKey::PageDown;
        return true;
    case WXK_HOME:
        key = CACListModel::EKey::Home;
        return true;
    case WXK_END:
        key = CACListModel::EKey::End;
        return true;
    case WXK_UP:
        key = CACListModel::EKey::Up;
        return true;
    case WXK_DOWN:
        key = CACListModel::EKey::Down;
        return true;
    default:
        return false;
    }
}

}  // namespace

CACEdit::~CACEdit()
{
    // The bindings hold this object's address, so they must go before it does. A null field means
    // that it was destroyed first and OnFieldDestroyed has already cleaned up.
    if (m_field != nullptr) {
        m_field->Unbind(wxEVT_TEXT, &CACEdit::OnText, this);
        m_field->Unbind(wxEVT_KEY_DOWN, &CACEdit::OnKeyDown, this);
        m_field->Unbind(wxEVT_KILL_FOCUS, &CACEdit::OnKillFocus, this);
        m_field->Unbind(wxEVT_DESTROY, &CACEdit::OnFieldDestroyed, this);
    }
    if (m_list != nullptr)
        m_list->Destroy();
}

void CACEdit::Init(wxTextCtrl* field)
{
    if (m_field != nullptr || field == nullptr)
        return;
    m_field = field;
    m_list = new CACListWnd(field, [this] { TakeChosen(); });
    field->Bind(wxEVT_TEXT, &CACEdit::OnText, this);
    field->Bind(wxEVT_KEY_DOWN, &CACEdit::OnKeyDown, this);
    field->Bind(wxEVT_KILL_FOCUS, &CACEdit::OnKillFocus, this);
    field->Bind(wxEVT_DESTROY, &CACEdit::OnFieldDestroyed, this);
}

void CACEdit::OnText(wxCommandEvent& event)
{
    OnChange();
    event.Skip();
}

void CACEdit::OnKillFocus(wxFocusEvent& event)
{
    if (m_list != nullptr)
        m_list->HideList();
    event.Skip();
}

void CACEdit::OnFieldDestroyed(wxWindowDestroyEvent& event)
{
    // Destroy events travel up to parent windows, so one from a child of the field can arrive
    // here; only the field's own clears the pointers.
    if (event.GetEventObject() == m_field) {
        if (m_list != nullptr)
            m_list->Destroy();
        m_list = nullptr;
        m_field = nullptr;
    }
    event.Skip();
}

void CACEdit::AddSearchString(const std::wstring& text)
{
    if (m_list != nullptr)
        m_list->Model().AddCandidate(text);
}

void CACEdit::RemoveSearchAll()
{
    if (m_list != nullptr)
        m_list->Model().RemoveAll();
}

bool CACEdit::IsListShown() const
{
    return m_list != nullptr && m_list->IsShown();
}

void CACEdit::OnChange()
{
    // `m_busy` keeps text written by HandleKey from starting a new search that would change the
    // list during navigation.
    if (m_list == nullptr || m_busy || m_mode != ModeWholeText)
        return;
    m_list->FindString(m_field->GetValue().ToStdWstring());
}

bool CACEdit::HandleKey(int keyCode, bool takeSelection)
{
    if (m_list == nullptr)
        return false;
    if (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER || keyCode == WXK_ESCAPE) {
        if (!IsListShown())
            return false;
        m_list->HideList();
        return true;
    }
    CACListModel::EKey key;
    if (!KeyOf(keyCode, key) || !IsListShown() || m_mode != ModeWholeText)
        return false;
    m_busy = true;
    // With `takeSelection` the key is not used and the selection stays; otherwise MoveSelection
    // moves it and returns the new entry's text.
    const std::wstring text = takeSelection ? m_list->Model().GetSelectedText() : m_list->MoveSelection(key);
    // ChangeValue sends no text event, unlike SetValue, but it resets the modified state, so
    // MarkDirty sets that again.
    m_field->ChangeValue(text);
    m_field->SetInsertionPointEnd();
    m_field->MarkDirty();
    m_busy = false;
    return true;
}

void CACEdit::TakeChosen()
{
    // The key only has to pass the KeyOf check; WXK_DOWN moves nothing here because the selection
    // is taken as it is.
    HandleKey(WXK_DOWN, true);
    if (m_field != nullptr)
        m_field->SetFocus();
}

void CACEdit::OnKeyDown(wxKeyEvent& event)
{
    // Without Skip a handled key ends here, so the arrows do not also move the caret.
    if (!HandleKey(event.GetKeyCode(), false))
        event.Skip();
}
