/*
 * Shows a CGridKLModel as a window and lets the user fill it in. The model holds the texts and the
 * current field; the window lends that field a shared edit control, so a value goes out through
 * BeginEdit and back through CommitEdit, and code that needs the typed text has to commit first.
 * Sync() follows a change of size or sub-mask with layout, fonts, buttons and the child grid.
 * Commands pass through OnCommand or Post to the sink, and a child's sink is its parent's
 * OnCommand. OnPaint also computes the boxes in which screen variables are edited.
 */
#include "export/ui/GridKL.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/TextHelpers.h"
#include "export/GridKLDynamic.h"
#include "export/GridKLModel.h"
#include "export/KLVariable.h"
#include "export/MaskLayout.h"
#include "platform/wx/WxConversions.h"

namespace {

const wxColour kLabelText(0, 0, 0);
const wxColour kInputText(0, 99, 206);
const wxColour kInputBackground(255, 255, 255);
const wxColour kReadOnlyBackground(238, 240, 244);
const wxColour kFrame(127, 157, 185);
constexpr int kEditLimit = 2048;
constexpr int kIconWidth = 22;
constexpr int kIconHeight = 20;

bool IsTall(const CGridKLModel& model, int row)
{
    return row >= 0 && row < model.RowCount() && model.Row(row).heightUnits >= 2;
}

// The height is in pixels; a width of 0 lets the font choose its own. The screen font is teletype
// because OnPaint places variables by multiplying a column with the width of a blank.
wxFont MaskFont(int pixelHeight, bool bold, bool screen)
{
    wxFont font(
        wxFontInfo(wxSize(0, pixelHeight)).Family(screen ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_SWISS).Bold(bold));
    return font;
}

}  // namespace

CGridKL::CGridKL(wxWindow* parent, CGridKLModel& model, CommandSink sink)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)
    , m_model(model)
    , m_sink(std::move(sink))
{
    // wxAutoBufferedPaintDC requires this style; clearing the background is then up to OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_single =
        new wxTextCtrl(this, 1000, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER | wxBORDER_NONE);
    m_multi = new wxTextCtrl(this, 1001, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxBORDER_NONE);
    m_single->Hide();
    m_multi->Hide();
    m_single->SetForegroundColour(kInputText);
    m_multi->SetForegroundColour(kInputText);
    // The gateway reads codes in capitals: the single-line control types upper case.
    m_single->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        // A lower-case letter is written as its capital and the event ends here, or "a" would give
        // "Aa". A read-only control passes the key on, because WriteText is not held back by
        // read-only.
        const wxChar ch = event.GetUnicodeKey();
        if (ch != WXK_NONE && wxIslower(ch) && m_single->IsEditable()) {
            m_single->WriteText(wxString(static_cast<wxChar>(wxToupper(ch))));
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_PAINT, &CGridKL::OnPaint, this);
    Bind(wxEVT_SIZE, &CGridKL::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CGridKL::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CGridKL::OnRightDown, this);
    Bind(wxEVT_CHAR_HOOK, &CGridKL::OnKey, this);
    Bind(wxEVT_BUTTON, &CGridKL::OnButton, this);
    // Focus given to the grid itself is handed on: to a visible sub-mask, else to the first input
    // if no field is current, else to the current field.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
        if (m_subMask != nullptr && m_subMask->IsShown())
            m_subMask->RefocusCurrent();
        else if (m_model.currentField == nullptr)
            FocusFirstField();
        else
            RefocusCurrent();
    });
}

CGridKL::~CGridKL() = default;

// Null means an ordinary form. The cast is unchecked and relies on IsScreen() being true for
// CGridKLDynamic models alone.
CGridKLDynamic* CGridKL::Screen() const
{
    return m_model.IsScreen() ? static_cast<CGridKLDynamic*>(&m_model) : nullptr;
}

wxTextCtrl* CGridKL::ActiveEdit() const
{
    if (m_multi->IsShown())
        return m_multi;
    return m_single;
}

wxButton* CGridKL::Button(int command) const
{
    for (const auto& [field, button] : m_buttons) {
        if (field->id == command)
            return button;
    }
    return nullptr;
}

// The lambda holds its own copy of the sink, so the function being called stays alive even if the
// command deletes this grid.
void CGridKL::Post(int command)
{
    // After the event at hand: a command may delete this very window (Escape, Hide).
    CallAfter([sink = m_sink, command] {
        if (sink)
            sink(command);
    });
}

// ---------------------------------------------------------------- layout

wxRect CGridKL::FieldRect(const CKLField& field, int row) const
{
    const SGridRow& r = m_model.Row(row);
    return wxRect(field.left, r.top, field.right - field.left, r.bottom - r.top);
}

// The steps build on one another: fonts need the height from Layout(), and buttons and the
// sub-mask's band need the rows it placed.
void CGridKL::Sync()
{
    const wxSize size = GetClientSize();
    if (m_model.Layout(size.x, size.y)) {
        const int height = m_model.FontHeight();
        if (height != m_fontHeight) {
            m_fontHeight = height;
            ApplyFonts();
        }
    }
    PlaceButtons();

    // A sub-mask is recognised by its model's address; for a different one the old child window
    // has to go first.
    if (m_model.SubMask() != m_subMaskModel) {
        if (m_subMask != nullptr) {
            m_subMask->Destroy();
            m_subMask = nullptr;
        }
        m_subMaskModel = m_model.SubMask();
        if (m_subMaskModel != nullptr) {
            // The child's sink is this grid's OnCommand, so a Send or Escape inside the sub-mask
            // is decided here before it reaches the owner.
            m_subMask = new CGridKL(this, *m_model.SubMask(), [this](int command) { OnCommand(command); });
            CommitEdit(true, true);
        }
    }
    const bool subShown = m_subMask != nullptr;
    for (const int command : {CMaskLayout::kCmdSend, CMaskLayout::kCmdClear, CMaskLayout::kCmdClose}) {
        if (wxButton* button = Button(command))
            button->Show(!subShown);
    }
    if (m_subMask != nullptr) {
        const int first = m_model.SubMask()->FirstRow();
        const int last = m_model.SubMask()->LastRow();
        // Row 0 as first or last stands for the window's edge. Otherwise a band from a row with
        // top 120 to a row with bottom 218 runs from 120 to 220, a height of 100.
        const int top = first == 0 ? 0 : m_model.Row(first).top;
        const int bottom = last == 0 ? size.y : m_model.Row(last).bottom + 2;
        m_subMask->SetSize(0, top, size.x, std::max(bottom - top, 1));
        m_subMask->Show();
        m_subMask->Sync();
    }
    if (!m_suspended && m_subMask == nullptr)
        RefocusCurrent();
    Refresh(false);
}

void CGridKL::ApplyFonts()
{
    m_single->SetFont(MaskFont(m_fontHeight, false, m_model.IsScreen()));
    m_multi->SetFont(MaskFont(m_fontHeight + 1, false, true));
    for (const auto& [field, button] : m_buttons)
        button->SetFont(MaskFont(m_fontHeight, false, false));
}

// Makes missing buttons and moves existing ones to their field's rectangle. Buttons are kept under
// the field's address and no entry is removed here, so a button field has to stay the same object
// while the grid lives.
void CGridKL::PlaceButtons()
{
    for (int row = 0; row < m_model.RowCount(); ++row) {
        for (const auto& field : m_model.Row(row).fields) {
            if ((field->flags & CKLField::kButton) == 0)
                continue;
            wxButton*& button = m_buttons[field.get()];
            if (button == nullptr) {
                button = new wxButton(
                    this, field->id, ToWx(EscapeMnemonics(field->GetText())), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
                // ApplyFonts comes earlier in Sync, so a button made now has to get its font here.
                if (m_fontHeight > 0)
                    button->SetFont(MaskFont(m_fontHeight, false, false));
            }
            button->SetSize(FieldRect(*field, row));
        }
    }
    if (wxButton* back = Button(CMaskLayout::kCmdPageBack))
        back->Enable(m_model.CanPageBack());
    if (wxButton* forward = Button(CMaskLayout::kCmdPageForward))
        forward->Enable(m_model.CanPageForward());
}

void CGridKL::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!m_suspended)
        CommitEdit(false, true);
    Sync();
}

// ---------------------------------------------------------------- editing

void CGridKL::CommitEdit(bool hide, bool clear)
{
    // Without a current field nothing is stored. With clear the control ends up empty while the
    // field stays current, so a further commit before BeginEdit reloads the text, or SetCurrent
    // drops the field, stores an empty one.
    CKLField* field = m_model.currentField;
    if (field == nullptr || m_model.currentRow < 0 || m_model.currentRow >= m_model.RowCount())
        return;
    // Picked by row height, as in BeginEdit, and not by visibility, so a hidden control is still
    // read. A screen uses the single-line control whatever its row height.
    wxTextCtrl* edit = IsTall(m_model, m_model.currentRow) && !m_model.IsScreen() ? m_multi : m_single;
    const CString text = FromWx(edit->GetValue().Left(kEditLimit));
    if (clear)
        edit->ChangeValue(wxString());
    if (hide)
        edit->Hide();
    if (CGridKLDynamic* screen = Screen()) {
        if (CKLVariable* variable = screen->Variable(screen->currentVariable))
            variable->text = text;
    } else {
        field->SetText(text);
    }
    m_single->SetEditable(true);
}

void CGridKL::CommitAll()
{
    if (m_model.currentField != nullptr) {
        CommitEdit(true, true);
        // Dropping the field makes later commits return at once, so the emptied control cannot
        // overwrite the stored text.
        m_model.SetCurrent(nullptr, 0);
    }
    if (m_subMask != nullptr)
        m_subMask->CommitAll();
}

// Loads the field's stored text without committing first: what was typed and not committed is
// lost, so a caller leaving another field commits before this.
void CGridKL::BeginEdit(CKLField* field, int row)
{
    if (field == nullptr || row < 0)
        return;
    if (CGridKLDynamic* screen = Screen()) {
        m_model.SetCurrent(field, row);
        BeginVariableEdit(screen->currentVariable);
        return;
    }
    const bool readOnly = field->IsReadOnly();
    wxRect rect = FieldRect(*field, row);
    // The same inset as in OnPaint, so the control covers the painted box: 100 by 20 at (10, 50)
    // becomes 92 by 14 at (14, 53).
    if ((m_model.styleBits & 2) != 0)
        rect.Deflate(4, 3);
    wxTextCtrl* edit = IsTall(m_model, row) ? m_multi : m_single;
    (edit == m_single ? m_multi : m_single)->Hide();
    edit->SetEditable(!readOnly);
    edit->SetBackgroundColour(readOnly ? kReadOnlyBackground : kInputBackground);
    edit->SetSize(rect);
    if (edit == m_single)
        edit->SetMaxLength(static_cast<unsigned long>(field->maxLength));
    edit->ChangeValue(ToWx(field->GetText()));
    edit->Show();
    edit->SetFocus();
    if (edit == m_single)
        edit->SelectAll();
    m_model.SetCurrent(field, row);
}

void CGridKL::BeginVariableEdit(int index)
{
    CGridKLDynamic* screen = Screen();
    CKLVariable* variable = screen != nullptr ? screen->Variable(index) : nullptr;
    if (variable == nullptr) {
        m_single->Hide();
        SetFocus();
        return;
    }
    screen->currentVariable = index;
    if (m_model.currentField == nullptr)
        m_model.SetCurrent(screen->ScreenField(), 0);
    m_multi->Hide();
    // The box comes from the last OnPaint, which also moves the visible control later. The minimum
    // of 8 pixels covers a variable that has no size yet.
    m_single->SetSize(variable->left, variable->top, std::max(variable->right - variable->left, 8),
        std::max(variable->bottom - variable->top, 8));
    // A negative length becomes 0, which wxTextCtrl takes as no limit.
    m_single->SetMaxLength(static_cast<unsigned long>(std::max(variable->length, 0)));
    m_single->SetEditable(true);
    m_single->SetBackgroundColour(kInputBackground);
    CString text = variable->text;
    // A text of blanks opens as an empty control. The test trims a copy, so " AB" keeps its
    // leading blank.
    if (CString(text).Trim().IsEmpty())
        text.Empty();
    m_single->ChangeValue(ToWx(text));
    m_single->Show();
    m_single->SetFocus();
    m_single->SelectAll();
}

void CGridKL::RefocusCurrent()
{
    if (m_model.currentField != nullptr)
        BeginEdit(m_model.currentField, m_model.currentRow);
}

void CGridKL::FocusFirstField()
{
    if (CGridKLDynamic* screen = Screen()) {
        const int first = screen->FirstInputVariable();
        if (first >= 0) {
            m_model.SetCurrent(screen->ScreenField(), 0);
            BeginVariableEdit(first);
        }
        return;
    }
    for (int row = 0; row < m_model.RowCount(); ++row) {
        for (const auto& field : m_model.Row(row).fields) {
            if (field->IsInput()) {
                BeginEdit(field.get(), row);
                return;
            }
        }
    }
}

// Stores the text and hides the control but keeps the field current, so that ResumeEdit can reopen
// it. The flag stops Sync from taking the focus meanwhile.
void CGridKL::SuspendEdit()
{
    CommitEdit(true, false);
    if (m_subMask != nullptr)
        m_subMask->SuspendEdit();
    m_suspended = true;
}

void CGridKL::ResumeEdit()
{
    m_suspended = false;
    RefocusCurrent();
    if (m_subMask != nullptr)
        m_subMask->ResumeEdit();
}

// ---------------------------------------------------------------- mouse and keys

void CGridKL::OnLeftDown(wxMouseEvent& event)
{
    // While the model blocks clicks, the form around a visible sub-mask does not react and nothing
    // is committed.
    if (m_model.ClicksBlocked() && m_subMask != nullptr && m_subMask->IsShown())
        return;
    // A click ends the edit wherever it lands, in the sub-mask too; one beside the inputs leaves
    // no current field.
    CommitAll();
    if (CGridKLDynamic* screen = Screen()) {
        const int index = screen->VariableAt(event.GetX(), event.GetY());
        if (index >= 0) {
            m_model.SetCurrent(screen->ScreenField(), 0);
            BeginVariableEdit(index);
        }
        return;
    }
    int row = -1;
    CKLField* field = m_model.FieldAt(event.GetX(), event.GetY(), row);
    if (field != nullptr && field->IsInput()) {
        BeginEdit(field, row);
    } else if (field != nullptr && row >= CGridKLModel::kServiceFirstRow && row <= CGridKLModel::kServiceLastRow) {
        // The popup menu runs its own event loop, so it opens after the mouse event is finished.
        CallAfter([this, row] { ShowRowMenu(row); });
    }
}

void CGridKL::OnRightDown(wxMouseEvent& event)
{
    if (Screen() != nullptr) {
        // The screen's right click edits at the current variable.
        if (m_model.currentField != nullptr)
            RefocusCurrent();
        return;
    }
    OnLeftDown(event);
}

void CGridKL::ShowRowMenu(int row)
{
    wxMenu menu;
    menu.Append(CGridKLModel::kRowInsert, ToWx(LoadAppText(IDS_MASK_ROW_INSERT)));
    menu.Append(CGridKLModel::kRowCopy, ToWx(LoadAppText(IDS_MASK_ROW_COPY)));
    menu.Append(CGridKLModel::kRowDelete, ToWx(LoadAppText(IDS_MASK_ROW_DELETE)));
    menu.Append(CGridKLModel::kRowEmpty, ToWx(LoadAppText(IDS_MASK_ROW_EMPTY)));
    menu.AppendSeparator();
    menu.Append(CGridKLModel::kRowKV, wxT("KV"));
    menu.AppendSeparator();
    menu.Append(wxID_CANCEL, ToWx(LoadAppText(IDS_CANCEL)));
    const auto& fields = m_model.Row(row).fields;
    // The menu opens below the row, in line with its second field, or at the left edge if there is
    // none.
    const int x = fields.size() > 1 ? fields[1]->left : 0;
    const int choice = GetPopupMenuSelectionFromUser(menu, wxPoint(x, m_model.Row(row).bottom));
    if (choice != wxID_NONE && choice != wxID_CANCEL)
        RunRowCommand(row, choice);
}

// From the menu this runs after OnLeftDown has called CommitAll, so no open edit can write its old
// text over the changed row.
void CGridKL::RunRowCommand(int row, int command)
{
    m_model.RowCommand(row, command);
    Refresh(false);
}

void CGridKL::Tab(bool backwards)
{
    if (m_model.currentField == nullptr)
        return;
    if (CGridKLDynamic* screen = Screen()) {
        CommitEdit(true, true);
        BeginVariableEdit(screen->StepVariable(backwards));
        return;
    }
    CommitEdit(false, true);
    const SGridLookup* target = m_model.TabTarget(m_model.currentField, backwards);
    if (target == nullptr)
        return;
    if (m_subMask != nullptr && target->row >= m_model.SubMask()->FirstRow()) {
        CommitEdit(true, true);
        // The sub-mask's focus handler picks the field to go on with, its current one or its first
        // input.
        m_subMask->SetFocus();
        return;
    }
    BeginEdit(target->field, target->row);
}

void CGridKL::MoveVertical(bool up)
{
    if (m_model.currentField == nullptr)
        return;
    if (CGridKLDynamic* screen = Screen()) {
        CommitEdit(true, true);
        BeginVariableEdit(screen->StepVariable(up));
        Refresh(false);
        return;
    }
    CommitEdit(false, true);
    int row = -1;
    CKLField* target = m_model.VerticalTarget(m_model.currentField, m_model.currentRow, up, row);
    // No field in that direction: the commit has emptied the control, so its text is loaded back
    // from the model.
    if (target == nullptr) {
        RefocusCurrent();
        return;
    }
    if (m_subMask != nullptr && row >= m_model.SubMask()->FirstRow()) {
        CommitEdit(true, true);
        m_subMask->SetFocus();
        return;
    }
    BeginEdit(target, row);
}

void CGridKL::OnKey(wxKeyEvent& event)
{
    // A key-hook event starts at the focused window and climbs its parents until one handles it,
    // so a sub-mask sees a key before the grid above. Other keys are skipped, or the edit control
    // would not receive them.
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (m_model.sendOnEnter)
            OnCommand(CMaskLayout::kCmdSend);
        else
            event.Skip();
        return;
    case WXK_ESCAPE:
        // Offered to the grid itself (a sub-mask goes) and, by skipping, to the grid above it.
        Post(CMaskLayout::kCmdEscape);
        // In a sub-mask the posted command runs the parent's OnCommand, which closes the sub-mask;
        // the skipped key makes the parent post Escape to its own sink as well.
        if (!m_model.sendOnEnter)
            event.Skip();
        return;
    case WXK_TAB:
        Tab(event.ShiftDown());
        return;
    case WXK_UP:
    case WXK_DOWN:
        if (m_multi->IsShown() && m_multi->HasFocus()) {
            event.Skip();
            return;
        }
        MoveVertical(event.GetKeyCode() == WXK_UP);
        return;
    default:
        event.Skip();
        return;
    }
}

void CGridKL::OnButton(wxCommandEvent& event)
{
    // PlaceButtons gave the button its field's id, so the id is the command.
    OnCommand(event.GetId());
}

void CGridKL::OnCommand(int command)
{
    switch (command) {
    case CMaskLayout::kCmdSend:
        if (!m_model.sendOnEnter) {
            // A sub-mask's Send: the main grid sends the whole mask.
            CommitEdit(true, true);
            m_model.SetCurrent(nullptr, -1);
            Post(command);
            return;
        }
        CommitEdit(true, true);
        m_model.SetCurrent(nullptr, -1);
        // Text still open in the sub-mask belongs to the request too and is stored before the
        // owner reads the model.
        if (m_subMask != nullptr) {
            m_subMask->CommitEdit(true, true);
            m_subMask->Model().SetCurrent(nullptr, -1);
        }
        // A plain Send must not repeat an earlier page request, so the paging parameter is
        // emptied.
        m_model.SetParam(CGridKLModel::kPagingParam, L"");
        Post(command);
        return;
    case CMaskLayout::kCmdPageBack:
    case CMaskLayout::kCmdPageForward:
        m_model.SetParam(CGridKLModel::kPagingParam, command == CMaskLayout::kCmdPageBack ? L"-" : L"+");
        // Posted straight to the sink: this grid's Send case would empty the parameter just set.
        Post(CMaskLayout::kCmdSend);
        return;
    case CMaskLayout::kCmdClear:
        CommitEdit(false, true);
        // The field is dropped before the inputs are emptied, so no later commit can bring its old
        // text back.
        m_model.SetCurrent(nullptr, -1);
        m_model.ClearInputFields();
        BeginEdit(m_model.initialField, m_model.initialRow);
        Post(command);
        Refresh(false);
        return;
    case CMaskLayout::kCmdEscape:
        if (m_model.SubMask() != nullptr) {
            m_model.CloseSubMask();
            m_model.SetClicksBlocked(false);
            // Sync deletes the sub-mask window. Its commands arrive by Post, so none of its key or
            // button handlers is still running.
            Sync();
        } else {
            Post(command);
        }
        return;
    case CMaskLayout::kCmdHide:
        if (m_model.SubMask() != nullptr) {
            m_model.CloseSubMask();
            Sync();
        }
        Post(command);
        return;
    default:
        Post(command);
        return;
    }
}

// ---------------------------------------------------------------- painting

void CGridKL::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Before the first layout there is no font height, and the grid stays a white area.
    if (m_fontHeight == 0)
        return;
    const wxFont normal = MaskFont(m_fontHeight, false, false);
    const wxFont bold = MaskFont(m_fontHeight, true, false);
    const wxFont screenFont = MaskFont(m_fontHeight + 1, false, true);
    CGridKLDynamic* screen = Screen();
    for (int row = 0; row < m_model.RowCount(); ++row) {
        for (const auto& field : m_model.Row(row).fields) {
            wxRect rect = FieldRect(*field, row);
            switch (field->DrawingKind()) {
            case CKLField::kLabel:
                dc.SetFont((field->flags & CKLField::kBold) != 0 ? bold : normal);
                dc.SetTextForeground(kLabelText);
                dc.DrawLabel(ToWx(field->GetText()), rect.Deflate(2, 1), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
                break;
            case CKLField::kInput: {
                if ((m_model.styleBits & 2) != 0 && screen == nullptr)
                    rect.Deflate(4, 3);
                dc.SetPen(wxPen(kFrame));
                dc.SetBrush(wxBrush(field->IsReadOnly() && screen == nullptr ? kReadOnlyBackground : kInputBackground));
                dc.DrawRectangle(rect);
                rect.Deflate(3, 1);
                dc.SetTextForeground(kInputText);
                if (IsTall(m_model, row)) {
                    dc.SetFont(screenFont);
                    // Lines below the field's edge are cut off instead of running into the next
                    // row. Without the removal afterwards, later fields would be clipped too.
                    dc.SetClippingRegion(rect);
                    // The '\0' turns off wxSplit's escape character, so a backslash stays in the
                    // text. "A\r\n\r\nB" gives three lines, the middle one empty.
                    const wxArrayString lines = wxSplit(ToWx(field->GetText()), '\n', '\0');
                    const int lineHeight = dc.GetCharHeight();
                    for (std::size_t i = 0; i < lines.size(); ++i) {
                        wxString line = lines[i];
                        line.Replace("\r", "");
                        dc.DrawText(line, rect.x, rect.y + static_cast<int>(i) * lineHeight);
                    }
                    dc.DestroyClippingRegion();
                } else {
                    dc.SetFont((field->flags & CKLField::kBold) != 0 ? bold : normal);
                    dc.DrawLabel(ToWx(field->GetText()), rect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
                }
                break;
            }
            case CKLField::kIcon:
                dc.SetFont(bold);
                dc.SetTextForeground(kInputText);
                dc.DrawLabel(ToWx(field->GetText()),
                    wxRect(rect.x, rect.y, kIconWidth, std::min(kIconHeight, rect.height)), wxALIGN_CENTER);
                break;
            default:
                break;
            }
        }
    }
    if (screen != nullptr && screen->ScreenField() != nullptr) {
        // The variables over the screen: their boxes follow the screen font's cell grid.
        dc.SetFont(screenFont);
        const int blank = dc.GetTextExtent(wxT(" ")).x;
        const int lineHeight = dc.GetCharHeight();
        const CKLField& field = *screen->ScreenField();
        const int row = m_model.RowOf(&field);
        const wxRect area = FieldRect(field, row < 0 ? 0 : row);
        for (int i = 0; i < screen->VariableCount(); ++i) {
            CKLVariable& variable = *screen->Variable(i);
            wxString padded = ToWx(variable.text);
            // Padding makes the box as wide as the variable's length: "AB" with length 8 gets six
            // blanks. A longer text is not cut.
            if (static_cast<int>(padded.length()) < variable.length)
                padded.Pad(static_cast<size_t>(variable.length) - padded.length());
            const int width = dc.GetTextExtent(padded).x;
            // Columns and rows count from 1. With area.x 10 and a blank of 8, column 3 starts at
            // 10 + 1 + 2 * 8 + 3 = 30. With area.y 100, lines of 16, row 5 and rowOffset 2, the
            // top is 100 + 1 + 2 * 16 = 133. BeginVariableEdit reads the stored result.
            variable.left = area.x + 1 + (variable.column - 1) * blank + 3;
            variable.top = area.y + 1 + (variable.row - variable.rowOffset - 1) * lineHeight;
            variable.right = variable.left + width;
            variable.bottom = variable.top + lineHeight;
            const wxRect box(variable.left, variable.top, width, lineHeight);
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(variable.IsInput() ? wxBrush(kReadOnlyBackground) : *wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(box);
            dc.SetTextForeground(variable.IsInput() ? kInputText : kLabelText);
            dc.DrawText(padded, variable.left, variable.top);
        }
        // The boxes may have moved since editing began, so the open control follows its variable.
        if (m_single->IsShown()) {
            if (const CKLVariable* current = screen->Variable(screen->currentVariable))
                m_single->SetSize(current->left, current->top, std::max(current->right - current->left, 8),
                    current->bottom - current->top);
        }
    }
    (void)size;
}
