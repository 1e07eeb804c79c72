// What the program's own windows tell assistive technologies, read from their ATK objects in
// the test process (the bus between them and a screen reader is AccessibilityTreeTest's): a grid
// as a table of its shown rows and columns and the events of its moves, owner-drawn controls
// with their role, name and action, and fields named after the labels beside them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/wx/AccessibleHook.h"
#include "platform/wx/AccessibleLabels.h"
#include "platform/wx/GridCtrl.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/ImageCheckBox.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"

using vel::test::RunLoopUntil;

namespace {

// Compares what ATK reports for live wxWidgets controls with the roles, names, states, relations
// and table positions expected of them. A test puts its controls on the fixture's panel and goes
// from a window to its ATK object with AccessibleHook::AccessibleOf. The grid tests share
// MakeGrid, whose hidden row and column make table positions differ from model positions. Effects
// that may arrive through the event loop are awaited with RunLoopUntil before they are checked.
// Objects got from an ATK call with "ref" in its name are released by the test; those from
// AccessibleOf are not.
std::string NameOf(AtkObject* object)
{
    const gchar* name = object == nullptr ? nullptr : atk_object_get_name(object);
    return name == nullptr ? std::string() : std::string(name);
}

bool HasState(AtkObject* object, AtkStateType state)
{
    // The call hands over a reference to the state set, so the bit is copied out before the set is
    // released. A later check has to fetch the set anew to see a change.
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool has = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return has;
}

// A grid whose second data row and third column are hidden, whose empty cell says its tooltip,
// and whose first column paints a picture it says in words.
class PictureGrid : public CGridCtrl
{
public:
    explicit PictureGrid(wxWindow* parent)
        : CGridCtrl(parent, wxID_ANY)
    { }

    // Only data rows of column 1 differ from the stored value: cell (3, 1) holds "r3c1" and is
    // spoken as "picture r3c1". Row 0 is left to the base class, so the header of that column
    // stays "A".
    CString GetSpokenCellText(int row, int col) const override
    {
        if (row > 0 && col == 1)
            return CString(L"picture ") + Model().GetValue(row, 1);
        return CGridCtrl::GetSpokenCellText(row, col);
    }
};

class AccessibleObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "accessible objects", wxDefaultPosition, wxSize(600, 400));
        m_panel = new wxPanel(m_frame);
    }
    // The frame owns the panel and the controls created under it, so destroying it is the whole
    // clean-up; a test must not delete them itself.
    void TearDown() override { m_frame->Destroy(); }

    // Rows "r1".."r4" in columns "A".."D"; row 2 and column 3 hidden.
    PictureGrid* MakeGrid()
    {
        auto* grid = new PictureGrid(m_panel);
        grid->SetSize(0, 0, 500, 300);
        CGridModel& model = grid->Model();
        model.SetColCount(4);
        model.SetRowCount(4);
        // Row 0 holds the headers, and model columns count from 1: column 1 gives 'A' + 0 = "A",
        // column 4 gives "D".
        for (int col = 1; col <= 4; ++col)
            model.SetValue(0, col, CString(std::wstring(1, static_cast<wchar_t>(L'A' + col - 1)).c_str()));
        // Each value names its own model position, so a wrong step from table to model shows up in
        // the text that is read.
        for (int row = 1; row <= 4; ++row)
            for (int col = 1; col <= 4; ++col)
                model.SetValue(row, col, CString((L"r" + std::to_wstring(row) + L"c" + std::to_wstring(col)).c_str()));
        // Cell (3, 4) is emptied after the fill and given a tooltip; with no value left, the
        // tooltip is what the grid is expected to say.
        model.SetValue(3, 4, L"");
        model.MutableCell(3, 4)->tooltip = CString(L"booked out");
        model.HideRows(2, 2, true);
        model.HideColumn(3, true);
        grid->SetAccessibleName("Offers");
        grid->RedrawAll();
        return grid;
    }

    // The table is the ATK object of the grid's inner window, not that of the grid control itself.
    static AtkObject* TableOf(CGridCtrl* grid) { return AccessibleHook::AccessibleOf(grid->GetGridWindow()); }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

TEST_F(AccessibleObjects, AGridIsATableOfItsShownRowsAndColumnsWithTheTextsAReaderSays)
{
    AtkObject* table = TableOf(MakeGrid());
    ASSERT_TRUE(ATK_IS_TABLE(table));
    EXPECT_EQ(atk_object_get_role(table), ATK_ROLE_TABLE);
    EXPECT_EQ(NameOf(table), "Offers");
    // Four model rows less the hidden one give 3. The header row is not counted here, although it
    // does count among the table's children below.
    ASSERT_EQ(atk_table_get_n_rows(ATK_TABLE(table)), 3);
    ASSERT_EQ(atk_table_get_n_columns(ATK_TABLE(table)), 3);
    std::vector<std::string> headers;
    for (int column = 0; column < 3; ++column)
        headers.push_back(NameOf(atk_table_get_column_header(ATK_TABLE(table), column)));
    EXPECT_EQ(headers, (std::vector<std::string>{"A", "B", "D"}));

    struct SCase
    {
        int row;
        int column;
        std::string spoken;
    };
    // Row 1 of the table is the model's third row (the second is hidden).
    for (const SCase& cell : {SCase{0, 0, "picture r1c1"}, SCase{0, 2, "r1c4"}, SCase{1, 1, "r3c2"},
             SCase{1, 2, "booked out"}, SCase{2, 0, "picture r4c1"}}) {
        // Table positions count from 0 and skip what is hidden, so (1, 2) is model cell (3, 4),
        // the empty one that says "booked out".
        AtkObject* object = atk_table_ref_at(ATK_TABLE(table), cell.row, cell.column);
        ASSERT_NE(object, nullptr) << cell.row << "," << cell.column;
        EXPECT_EQ(NameOf(object), cell.spoken) << cell.row << "," << cell.column;
        EXPECT_EQ(atk_object_get_role(object), ATK_ROLE_TABLE_CELL);
        // Starting at -1 keeps a call that leaves these untouched from passing for position 0.
        gint row = -1;
        gint column = -1;
        ASSERT_TRUE(atk_table_cell_get_position(ATK_TABLE_CELL(object), &row, &column));
        EXPECT_EQ(row, cell.row);
        EXPECT_EQ(column, cell.column);
        // A reader walking the table's children meets the same cell.
        AtkObject* child = atk_object_ref_accessible_child(table, atk_object_get_index_in_parent(object));
        // The pointers are compared, not the names: both ways must lead to the same object for the
        // cell.
        EXPECT_EQ(child, object);
        if (child != nullptr)
            g_object_unref(child);
        g_object_unref(object);
    }
    EXPECT_EQ(atk_table_ref_at(ATK_TABLE(table), 3, 0), nullptr);
    EXPECT_EQ(atk_object_get_n_accessible_children(table), 4 * 3);  // the header row and three rows
}

TEST_F(AccessibleObjects, EveryMoveOfTheSelectionNamesTheCellTheKeysAreOn)
{
    PictureGrid* grid = MakeGrid();
    AtkObject* table = TableOf(grid);
    ASSERT_TRUE(ATK_IS_TABLE(table));
    std::vector<std::string> moves;
    int selectionChanges = 0;
    // The plus turns the lambda into a plain function pointer, which a GLib callback needs. It can
    // capture nothing, so the vector travels as the signal's user data. The name is copied inside
    // the handler, while the cell is at hand.
    g_signal_connect(table, "active-descendant-changed", G_CALLBACK(+[](AtkObject*, gpointer cell, gpointer seen) {
        static_cast<std::vector<std::string>*>(seen)->push_back(NameOf(ATK_OBJECT(cell)));
    }),
        &moves);
    g_signal_connect(table, "selection-changed",
        G_CALLBACK(+[](AtkObject*, gpointer count) { ++*static_cast<int*>(count); }), &selectionChanges);

    // These are model positions: a click in row 3, column 2, then a selection of row 4 alone. Each
    // is expected to raise one event of either kind.
    grid->SimulateClick(3, 2);
    grid->SelectRowsNotify(4, 4, true);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(selectionChanges, 2);
    // The grid moves by rows: the row is said from the column its menu opens at (the first).
    EXPECT_EQ(moves[0], "picture r3c1");
    EXPECT_EQ(moves[1], "picture r4c1");
    // Table row 2 is model row 4. Table row 1, the row clicked before, must have lost its
    // selection.
    EXPECT_TRUE(atk_table_is_row_selected(ATK_TABLE(table), 2));
    EXPECT_FALSE(atk_table_is_row_selected(ATK_TABLE(table), 1));
    // ATK allocates the array and the caller frees it; g_free accepts null, so no check is needed
    // when nothing came back.
    gint* rows = nullptr;
    EXPECT_EQ(atk_table_get_selected_rows(ATK_TABLE(table), &rows), 1);
    EXPECT_EQ(rows != nullptr ? rows[0] : -1, 2);
    g_free(rows);
    // Selected cells are counted, not rows: one row across three shown columns makes 3.
    EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(table)), 3);

    // A refill with fewer rows leaves a reader's old cell defunct rather than pointing elsewhere.
    AtkObject* last = atk_table_ref_at(ATK_TABLE(table), 2, 0);
    ASSERT_NE(last, nullptr);
    // Rows 1 and 2 remain and row 2 is still hidden, so the table shows one row. The cell held in
    // "last" was model row 4, which is gone.
    grid->Model().SetRowCount(2);
    grid->RedrawAll();
    EXPECT_EQ(atk_table_get_n_rows(ATK_TABLE(table)), 1);
    EXPECT_TRUE(HasState(last, ATK_STATE_DEFUNCT));
    // The reference taken before the refill keeps the object alive, so its state can still be read
    // after its row has vanished.
    g_object_unref(last);
}

TEST_F(AccessibleObjects, OwnerDrawnControlsSayTheirRoleNameAndAction)
{
    // The ampersand marks the mnemonic letter and must not turn up in the accessible name.
    auto* button = new CVRColorButton(m_panel, wxID_ANY, "&Aktualisieren", wxPoint(10, 10), wxSize(100, 24));
    auto* box = new CImageCheckbox(m_panel, wxID_ANY, wxPoint(10, 40), wxSize(20, 20));
    box->SetLabel("Wellness");
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });

    AtkObject* pushButton = AccessibleHook::AccessibleOf(button);
    ASSERT_TRUE(ATK_IS_ACTION(pushButton));
    EXPECT_EQ(atk_object_get_role(pushButton), ATK_ROLE_PUSH_BUTTON);
    EXPECT_EQ(NameOf(pushButton), "Aktualisieren");
    ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(pushButton)), 1);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(pushButton), 0), "press");
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(pushButton), 0));
    // The loop is run until the click is counted, so the test does not depend on the action
    // delivering it before it returns.
    EXPECT_TRUE(RunLoopUntil([&] { return clicks == 1; }));
    // A disabled button does nothing, as its click does nothing.
    button->Disable();
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(pushButton), 0));

    AtkObject* checkBox = AccessibleHook::AccessibleOf(box);
    EXPECT_EQ(atk_object_get_role(checkBox), ATK_ROLE_CHECK_BOX);
    EXPECT_EQ(NameOf(checkBox), "Wellness");
    EXPECT_FALSE(HasState(checkBox, ATK_STATE_CHECKED));
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(checkBox), 0));
    EXPECT_TRUE(RunLoopUntil([&] { return box->IsChecked(); }));
    EXPECT_TRUE(HasState(checkBox, ATK_STATE_CHECKED));
}

TEST_F(AccessibleObjects, FieldsAreNamedAndLabelledByTheLabelBesideThem)
{
    // The positions are the test data. The first two labels stand left of their fields, "Ort"
    // stands above its field, and "Nur Flug" stands right of its box, which ends at x = 30 while
    // the label starts at 34.
    auto* userLabel = new wxStaticText(m_panel, wxID_ANY, "Benutzer:", wxPoint(10, 14), wxSize(80, 16));
    auto* user = new wxTextCtrl(m_panel, wxID_ANY, "mia", wxPoint(100, 10), wxSize(120, 30));
    auto* passwordLabel = new wxStaticText(m_panel, wxID_ANY, "Passwort:", wxPoint(10, 44), wxSize(80, 16));
    auto* password = new wxTextCtrl(m_panel, wxID_ANY, "", wxPoint(100, 40), wxSize(120, 30));
    auto* placeLabel = new wxStaticText(m_panel, wxID_ANY, "Ort", wxPoint(300, 10), wxSize(80, 16));
    auto* place = new wxTextCtrl(m_panel, wxID_ANY, "", wxPoint(300, 28), wxSize(120, 30));
    auto* box = new wxCheckBox(m_panel, wxID_ANY, "", wxPoint(10, 90), wxSize(20, 20));
    auto* boxLabel = new wxStaticText(m_panel, wxID_ANY, "Nur Flug", wxPoint(34, 92), wxSize(80, 16));
    auto* hidden = new wxStaticText(m_panel, wxID_ANY, "Hidden:", wxPoint(10, 130), wxSize(80, 16));
    // This label lies left of the last field, where a visible one would name it. Hidden, it must
    // be passed over, which leaves the tooltip as the name.
    hidden->Hide();
    auto* orphan = new wxTextCtrl(m_panel, wxID_ANY, "", wxPoint(100, 126), wxSize(120, 30));
    orphan->SetToolTip("Freitext");

    // Runs once the controls, their texts and their positions are set, and starts from the frame,
    // so it has to reach controls nested in the panel.
    NameControlsByTheirLabels(m_frame);

    struct SCase
    {
        wxWindow* control;
        // Null means that no label belongs to the control, and then no labelled-by relation may
        // exist either.
        wxWindow* label;
        std::string name;
    };
    for (const SCase& expected : {SCase{user, userLabel, "Benutzer"}, SCase{password, passwordLabel, "Passwort"},
             SCase{place, placeLabel, "Ort"}, SCase{box, boxLabel, "Nur Flug"}, SCase{orphan, nullptr, "Freitext"}}) {
        AtkObject* object = AccessibleHook::AccessibleOf(expected.control);
        // The colon at the end of a label is dropped: "Benutzer:" names the field "Benutzer".
        EXPECT_EQ(NameOf(object), expected.name);
        AtkRelationSet* relations = atk_object_ref_relation_set(object);
        AtkRelation* labelledBy = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
        if (expected.label == nullptr) {
            EXPECT_EQ(labelledBy, nullptr) << expected.name;
        } else {
            ASSERT_NE(labelledBy, nullptr) << expected.name;
            GPtrArray* targets = atk_relation_get_target(labelledBy);
            ASSERT_EQ(targets->len, 1u) << expected.name;
            EXPECT_EQ(g_ptr_array_index(targets, 0), AccessibleHook::AccessibleOf(expected.label)) << expected.name;
        }
        // The relation and its target array belong to this set, so it is released only after the
        // last look at them.
        g_object_unref(relations);
    }
}

}  // namespace
