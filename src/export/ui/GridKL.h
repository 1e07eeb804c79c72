#pragma once

// CGridKL: the window of the booking mask's form (CGridKLModel). It draws the rows of fields,
// edits the current input field through one of two shared edit controls (single-line in rows of
// one unit, multi-line in taller rows), places push buttons for button fields, opens the row menu
// of the service rows and turns keys into the grid's moves. A sub-mask of the model gets a child
// CGridKL laid over its band of rows; a screen sub-mask draws the terminal screen and edits its
// variables one at a time.
//
// Commands (send, page, clear, escape, hide, close: CMaskLayout::kCmd*) go to the command sink,
// always after the event that caused them has been handled.

#include <functional>
#include <map>

#include <wx/panel.h>

#include "platform/CString.h"

class CGridKLModel;
class CGridKLDynamic;
class CKLField;
class wxButton;
class wxTextCtrl;

class CGridKL : public wxPanel
{
public:
    using CommandSink = std::function<void(int command)>;

    CGridKL(wxWindow* parent, CGridKLModel& model, CommandSink sink);
    ~CGridKL() override;

    CGridKLModel& Model() { return m_model; }
    CGridKL* SubMaskWindow() { return m_subMask; }

    // Stores the edit control's text in the current field (or variable).
    void CommitEdit(bool hide, bool clear);
    // Commits and drops the current field, here and in the sub-mask.
    void CommitAll();
    // Puts the edit control on a field and gives it the focus.
    void BeginEdit(CKLField* field, int row);
    void RefocusCurrent();
    void FocusFirstField();
    // Lays the grid out again and brings the sub-mask window in line with the model's sub-mask
    // (made, replaced or removed); shows or hides this grid's buttons and paging state.
    void Sync();
    void SuspendEdit();
    void ResumeEdit();
    // For tests and the view: the edit control in use.
    wxTextCtrl* ActiveEdit() const;
    // Runs a row-menu command on a row (the menu's choice).
    void RunRowCommand(int row, int command);
    wxButton* Button(int command) const;

    // Handles a command from a button or key of this grid; returns true when handled here.
    void OnCommand(int command);

private:
    CGridKLDynamic* Screen() const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnButton(wxCommandEvent& event);
    void ShowRowMenu(int row);
    void MoveVertical(bool up);
    void Tab(bool backwards);
    void PlaceButtons();
    void ApplyFonts();
    void BeginVariableEdit(int index);
    void Post(int command);
    wxRect FieldRect(const CKLField& field, int row) const;

    CGridKLModel& m_model;
    CommandSink m_sink;
    CGridKL* m_subMask = nullptr;
    const CGridKLModel* m_subMaskModel = nullptr;
    wxTextCtrl* m_single = nullptr;
    wxTextCtrl* m_multi = nullptr;
    std::map<const CKLField*, wxButton*> m_buttons;
    int m_fontHeight = 0;
    bool m_suspended = false;
};
