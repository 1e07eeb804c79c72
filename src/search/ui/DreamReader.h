#pragma once

// The application's name and airport search drop-down: one topmost list under a type-ahead
// field, filled from the server's name search or from the local airport and operator lists.
// Modes: 1 hotel name, 2 place, 3 departure airports, 4 destination airports, 5 operators.
//
// The owner (a search bar) sets mode and anchor, fills it or starts the name search for it,
// and hears UM_CHILDNOTIFY (wParam 0; lParam 0 a row was taken, 1 the agent left the list
// without one, -1 the drop-down lost the focus). The drop-down shows itself without taking the
// focus, so the agent goes on typing; Down in the field (the application's key filter) moves
// the focus into the list.

#include <vector>

#include <wx/frame.h>

#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "search/DropDownMarks.h"
#include "search/DropDownRows.h"

class ISearchContext;
class CDreamReaderListCtrl;
class wxKeyEvent;
class wxCommandEvent;
class wxFocusEvent;

class CDreamReader : public wxFrame
{
public:
    static constexpr int kListId = 2169;

    // The drop-down of the running program: made at start (CreateInstance), gone at exit.
    static CDreamReader* Instance();
    static CDreamReader* CreateInstance(ISearchContext& context);
    static void DestroyInstance();

    // The application's key filter, for every key let go in any window: Down in the field the
    // drop-down serves steps into the list; Escape hides it; Enter that took a row is consumed
    // (true: it starts no search, except for hotel names, which search too).
    static bool OnApplicationKeyUp(int keyCode);
    // Whether an Escape now belongs to the drop-down (it is shown and Escape only hides it): the
    // running search of a grid is then left alone.
    static bool TakesEscape();
    // Whether the drop-down is shown for the field that has the focus: Down there belongs to the
    // drop-down (its key-up steps into the list), not to the window's arrow-key navigation.
    static bool ServesFocusedField();

    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    // `owner` hears the notifications; `anchor` is its field in screen coordinates; `field` is
    // that field, for the key filter's question whether the focus is in it.
    void SetOwner(HWND owner, const wxRect& anchor, wxWindow* field = nullptr);
    HWND GetOwner() const { return m_owner; }
    wxWindow* GetOwnerField() const { return m_field; }

    // Local lists: airports of the application's list (mode 3: of the session's market only),
    // tour operators of the application's operator list.
    void FillFromAirports(const CString& text);
    void FillFromOperators(const CString& text);
    // Shows `rows` (rows of a server answer carry their id in `ids`, else `ids` is empty).
    void ShowRows(std::vector<SDropDownRow> rows, std::vector<CString> ids = {});
    // Sends the name search `url` for this drop-down on the suggestions' own request channel.
    void StartNameSearch(const CString& url);

    void SelectFirstItem();
    void MarkItemClicked() { m_marks.MarkItemClicked(); }
    bool TakeItemClicked() { return m_marks.TakeItemClicked(); }
    bool TakeEnterPressed() { return m_marks.TakeEnterPressed(m_nMode); }
    void GetSelectedText(CString& text);
    const CString& GetChosenText() const { return m_strChosen; }
    void GetSelectedId(CString& id) const;
    bool IsFocused() const;

    // Hides the drop-down (the search trigger, Escape, an emptied field); a suggestion answer
    // still on its way is dropped.
    void HideDropDown();

    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }
    CDreamReaderListCtrl& List() const { return *m_list; }
    const CDropDownMarks& Marks() const { return m_marks; }

protected:
    explicit CDreamReader(ISearchContext& context);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnRequestData(LPARAM lParam);
    void OnRequestDone(WPARAM wParam, LPARAM lParam);
    void Place();
    void Notify(LPARAM what);
    void TakeRow(bool withEnter);

    void OnCharHook(wxKeyEvent& event);
    void OnListKeyUp(wxKeyEvent& event);
    void OnListSelected(wxCommandEvent& event);
    void OnRowSelected(int row);
    void OnListActivated(wxCommandEvent& event);
    void OnListFocusLost(wxFocusEvent& event);

    CDreamReaderListCtrl* m_list = nullptr;
    CDropDownMarks m_marks;
    CString m_strChosen;
    HWND m_owner = nullptr;
    wxWindow* m_field = nullptr;
    int m_nMode = -1;
    std::vector<CString> m_ids;
    wxRect m_anchor;
    ISearchContext& m_context;
    CMessageTarget m_target;
};
