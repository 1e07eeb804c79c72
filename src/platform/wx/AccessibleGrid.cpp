/*
 * Presents a self-painted grid to ATK as a table with one child object per cell, although the
 * cells have no widgets. CAccessibleGrid installs a maker for the window; the grid object it makes
 * reads counts, texts and selection from the IAccessibleTable at each question and creates cell
 * objects on demand. TableOf is the gate to that table: once the widget or the CAccessibleGrid is
 * gone it gives nullptr, the counts drop to 0 and the cells become defunct. The owner must report
 * changes through the two Notify methods, since nothing here watches the table.
 */
#include "platform/wx/AccessibleGrid.h"

#include <gtk/gtk.h>
#include <gtk/gtk-a11y.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/wx/AccessibleHook.h"

// Rows count from 0 over the data rows; the header row is row -1. Among the table's children the
// header cells come first, then the data cells row by row.

namespace {

// Owned by the grid object and deleted in GridFinalize.
struct STableState
{
    // Not owned. The destructor of CAccessibleGrid clears it, because an assistive technology may
    // keep the grid object longer than the table lives.
    IAccessibleTable* table = nullptr;
    wxWindow* window = nullptr;
    std::map<std::pair<int, int>, AtkObject*> cells;  // a reference each
    std::string name;
};

// A cell stores only its place, never its content, so the same object answers for whatever the
// table holds there now.
struct SCellState
{
    AtkObject* grid = nullptr;  // no reference: the grid holds the cell, and clears this when it goes
    int row = -1;
    int column = 0;
    std::string name;
};

}  // namespace

extern "C" {

typedef struct
{
    GtkWidgetAccessible parent;
    STableState* state;
} VelGridAccessible;

typedef struct
{
    GtkWidgetAccessibleClass parent;
} VelGridAccessibleClass;

// Derived from plain AtkObject, as a cell has no widget of its own; whether it is alive is decided
// through its grid and its place.
typedef struct
{
    AtkObject parent;
    SCellState* state;
} VelGridCellAccessible;

typedef struct
{
    AtkObjectClass parent;
} VelGridCellAccessibleClass;

// Declared ahead because the type macros below refer to them, while their bodies need the
// functions defined further down.
static void vel_grid_accessible_table_init(AtkTableIface* iface);
static void vel_grid_accessible_selection_init(AtkSelectionIface* iface);
static void vel_grid_cell_accessible_component_init(AtkComponentIface* iface);
static void vel_grid_cell_accessible_table_cell_init(AtkTableCellIface* iface);

G_DEFINE_TYPE_WITH_CODE(VelGridAccessible, vel_grid_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
    G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, vel_grid_accessible_table_init)
        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, vel_grid_accessible_selection_init))

G_DEFINE_TYPE_WITH_CODE(VelGridCellAccessible, vel_grid_cell_accessible, ATK_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, vel_grid_cell_accessible_component_init)
        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE_CELL, vel_grid_cell_accessible_table_cell_init))
}

namespace {

STableState* TableStateOf(gpointer grid)
{
    return reinterpret_cast<VelGridAccessible*>(grid)->state;
}

SCellState* CellStateOf(gpointer cell)
{
    return reinterpret_cast<VelGridCellAccessible*>(cell)->state;
}

// The grid's table while its widget lives; nullptr after.
IAccessibleTable* TableOf(gpointer grid)
{
    STableState* state = grid == nullptr ? nullptr : TableStateOf(grid);
    if (state == nullptr || gtk_accessible_get_widget(GTK_ACCESSIBLE(grid)) == nullptr)
        return nullptr;
    return state->table;
}

int Columns(gpointer grid)
{
    IAccessibleTable* table = TableOf(grid);
    return table == nullptr ? 0 : table->AccessibleColumnCount();
}

// Data rows only; the header row is not counted.
int Rows(gpointer grid)
{
    IAccessibleTable* table = TableOf(grid);
    return table == nullptr ? 0 : table->AccessibleRowCount();
}

// Row -1 is accepted, as the header row has cells too. Without a table there are 0 columns, so no
// place passes; a caller that got true may therefore use TableOf without a further null test.
bool IsCellInTable(gpointer grid, int row, int column)
{
    return column >= 0 && column < Columns(grid) && row >= -1 && row < Rows(grid);
}

// The cell object of (row, column), made at the first question; nullptr outside the table.
AtkObject* CellAt(gpointer grid, int row, int column)
{
    if (!IsCellInTable(grid, row, column))
        return nullptr;
    // The map holds the reference, and callers that hand the cell out as an owned result must add
    // their own. Entries stay when rows vanish: such a cell counts as dead until the table is long
    // enough again, and each place keeps one object, which lets CellStates compare cells by
    // pointer.
    STableState* state = TableStateOf(grid);
    AtkObject*& cell = state->cells[{row, column}];
    if (cell == nullptr) {
        auto* made = static_cast<VelGridCellAccessible*>(g_object_new(vel_grid_cell_accessible_get_type(), nullptr));
        made->state = new SCellState{ATK_OBJECT(grid), row, column, {}};
        cell = ATK_OBJECT(made);
        atk_object_set_role(cell, row < 0 ? ATK_ROLE_TABLE_COLUMN_HEADER : ATK_ROLE_TABLE_CELL);
        atk_object_set_parent(cell, ATK_OBJECT(grid));
    }
    return cell;
}

std::vector<int> SelectedRows(gpointer grid);

// The cell the keys are on: the current row at the current column (the first when none). A row
// selected without the keys (by the program) is the one a reader is told of, not the current
// row it left.
AtkObject* CurrentCell(gpointer grid)
{
    IAccessibleTable* table = TableOf(grid);
    if (table == nullptr)
        return nullptr;
    int row = table->AccessibleCurrentRow();
    // With the current row at 2 but only rows 5 and 7 selected, the result is row 5. With nothing
    // selected the current row stands, so moving the keys without selecting is still followed.
    if (row < 0 || !table->IsAccessibleRowSelected(row)) {
        const std::vector<int> selected = SelectedRows(grid);
        if (!selected.empty())
            row = selected.front();
    }
    if (row < 0)
        return nullptr;
    return CellAt(grid, row, std::max(table->AccessibleCurrentColumn(), 0));
}

// Asks the table about every row, so the cost grows with the row count at each call. The rows come
// out in ascending order, which SelectionRef needs for a steady numbering.
std::vector<int> SelectedRows(gpointer grid)
{
    std::vector<int> rows;
    IAccessibleTable* table = TableOf(grid);
    for (int row = 0; table != nullptr && row < table->AccessibleRowCount(); ++row)
        if (table->IsAccessibleRowSelected(row))
            rows.push_back(row);
    return rows;
}

// ---- the grid

const gchar* GridName(AtkObject* object)
{
    // A name set from outside with atk_object_set_name takes precedence over the table's own.
    if (object->name != nullptr)
        return object->name;
    IAccessibleTable* table = TableOf(object);
    if (table == nullptr)
        return nullptr;
    TableStateOf(object)->name = table->AccessibleTableName().utf8_string();
    return TableStateOf(object)->name.c_str();
}

// The header row adds one: 10 data rows of 3 columns make 33 children. A table without data rows
// still has its header cells.
gint GridChildCount(AtkObject* object)
{
    return (Rows(object) + 1) * Columns(object);
}

AtkObject* GridChild(AtkObject* object, gint index)
{
    const int columns = Columns(object);
    // Guards the division; an index past the last cell is turned down by CellAt.
    if (columns == 0 || index < 0)
        return nullptr;
    // The reverse of TableIndexAt: with 3 columns, index 7 is row 7 / 3 - 1 = 1, column 7 % 3 = 1.
    AtkObject* cell = CellAt(object, index / columns - 1, index % columns);
    return cell == nullptr ? nullptr : ATK_OBJECT(g_object_ref(cell));
}

AtkStateSet* GridStates(AtkObject* object)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(vel_grid_accessible_parent_class)->ref_state_set(object);
    // Its cells come and go with the rows: a reader must not keep them.
    atk_state_set_add_state(states, ATK_STATE_MANAGES_DESCENDANTS);
    return states;
}

void GridFinalize(GObject* object)
{
    if (STableState* state = TableStateOf(object)) {
        for (auto& [place, cell] : state->cells) {
            // Someone else may still hold a reference to the cell, so its way back to the grid is
            // cut before ours is dropped; from then on it reports itself defunct.
            CellStateOf(cell)->grid = nullptr;
            g_object_unref(cell);
        }
        delete state;
    }
    reinterpret_cast<VelGridAccessible*>(object)->state = nullptr;
    G_OBJECT_CLASS(vel_grid_accessible_parent_class)->finalize(object);
}

// ---- AtkTable

AtkObject* TableRefAt(AtkTable* grid, gint row, gint column)
{
    // Header cells are not offered as table cells; they are reached through TableColumnHeader or
    // as children. The caller receives a reference of its own.
    AtkObject* cell = CellAt(grid, row, column);
    return cell == nullptr || row < 0 ? nullptr : ATK_OBJECT(g_object_ref(cell));
}

gint TableIndexAt(AtkTable* grid, gint row, gint column)
{
    // The inverse of GridChild: with 3 columns, row 1, column 1 gives (1 + 1) * 3 + 1 = 7, and
    // header column 2 gives 2.
    return IsCellInTable(grid, row, column) ? (row + 1) * Columns(grid) + column : -1;
}

gint TableColumnAtIndex(AtkTable* grid, gint index)
{
    const int columns = Columns(grid);
    return columns == 0 || index < 0 ? -1 : index % columns;
}

// Here -1 stands both for a header cell and for an index that cannot be resolved. The selection
// functions reject negative rows, so they need not tell the two apart.
gint TableRowAtIndex(AtkTable* grid, gint index)
{
    const int columns = Columns(grid);
    return columns == 0 || index < 0 ? -1 : index / columns - 1;
}

gint TableColumnCount(AtkTable* grid)
{
    return Columns(grid);
}

gint TableRowCount(AtkTable* grid)
{
    return Rows(grid);
}

AtkObject* TableColumnHeader(AtkTable* grid, gint column)
{
    // Handed out without an added reference, as ATK expects of this call; the grid's map keeps the
    // header alive.
    return CellAt(grid, -1, column);
}

const gchar* TableColumnDescription(AtkTable* grid, gint column)
{
    AtkObject* header = CellAt(grid, -1, column);
    // The text lives in the header cell's own state and is replaced when that cell is next asked
    // for its name.
    return header == nullptr ? nullptr : atk_object_get_name(header);
}

gint TableSelectedRows(AtkTable* grid, gint** selected)
{
    const std::vector<int> rows = SelectedRows(grid);
    // The caller may pass nullptr to learn just the count. Otherwise it gets an array from g_new
    // to release with g_free, or nullptr when no row is selected.
    if (selected != nullptr) {
        *selected = rows.empty() ? nullptr : g_new(gint, rows.size());
        for (std::size_t index = 0; index < rows.size(); ++index)
            (*selected)[index] = rows[index];
    }
    return static_cast<gint>(rows.size());
}

gboolean TableIsRowSelected(AtkTable* grid, gint row)
{
    IAccessibleTable* table = TableOf(grid);
    // The range is tested before the table is asked, so it never sees the header row or a row that
    // has since gone.
    return table != nullptr && row >= 0 && row < table->AccessibleRowCount() && table->IsAccessibleRowSelected(row);
}

// Selection goes by whole rows, so the column only has to exist.
gboolean TableIsSelected(AtkTable* grid, gint row, gint column)
{
    return column >= 0 && column < Columns(grid) && TableIsRowSelected(grid, row);
}

gboolean TableAddRowSelection(AtkTable* grid, gint row)
{
    IAccessibleTable* table = TableOf(grid);
    // The table itself has the last word: its answer is passed on as the result.
    return table != nullptr && row >= 0 && row < table->AccessibleRowCount() && table->SelectAccessibleRow(row);
}

// ---- AtkSelection: the cells of the selected rows

gboolean SelectionAdd(AtkSelection* grid, gint index)
{
    // Selecting one cell selects its whole row; the index is a child index, and one in the header
    // row fails.
    return TableAddRowSelection(ATK_TABLE(grid), TableRowAtIndex(ATK_TABLE(grid), index));
}

AtkObject* SelectionRef(AtkSelection* grid, gint index)
{
    const int columns = Columns(grid);
    const std::vector<int> rows = SelectedRows(grid);
    // The index counts through the cells of the selected rows only. With rows 1 and 4 selected and
    // 3 columns, index 4 is the second selected row (4 / 3 = 1), thus row 4, column 1.
    if (columns == 0 || index < 0 || index / columns >= static_cast<int>(rows.size()))
        return nullptr;
    AtkObject* cell = CellAt(grid, rows[static_cast<std::size_t>(index / columns)], index % columns);
    return cell == nullptr ? nullptr : ATK_OBJECT(g_object_ref(cell));
}

gint SelectionCount(AtkSelection* grid)
{
    return static_cast<gint>(SelectedRows(grid).size()) * Columns(grid);
}

gboolean SelectionIsChildSelected(AtkSelection* grid, gint index)
{
    return TableIsRowSelected(ATK_TABLE(grid), TableRowAtIndex(ATK_TABLE(grid), index));
}

// ---- the cells

IAccessibleTable* CellTable(gpointer cell)
{
    SCellState* state = CellStateOf(cell);
    return state == nullptr ? nullptr : TableOf(state->grid);
}

// True only while the grid object and its table exist and the cell's place lies within the current
// row and column counts. After a true result CellTable is not nullptr, which CellName, CellStates
// and CellExtents rely on.
bool IsLiveCell(gpointer cell)
{
    SCellState* state = CellStateOf(cell);
    return state != nullptr && state->grid != nullptr && IsCellInTable(state->grid, state->row, state->column);
}

const gchar* CellName(AtkObject* cell)
{
    if (!IsLiveCell(cell))
        return nullptr;
    SCellState* state = CellStateOf(cell);
    IAccessibleTable* table = CellTable(cell);
    const wxString text = state->row < 0 ? table->AccessibleColumnHeader(state->column)
                                         : table->AccessibleCellText(state->row, state->column);
    // Kept in the cell's state, since ATK gets only a pointer; it holds until the next question
    // for this cell's name.
    state->name = text.utf8_string();
    return state->name.c_str();
}

AtkObject* CellParent(AtkObject* cell)
{
    SCellState* state = CellStateOf(cell);
    return state == nullptr ? nullptr : state->grid;
}

gint CellIndex(AtkObject* cell)
{
    SCellState* state = CellStateOf(cell);
    if (state == nullptr || state->grid == nullptr)
        return -1;
    // Calculated from the present column count; gives -1 once the row has gone.
    return TableIndexAt(ATK_TABLE(state->grid), state->row, state->column);
}

AtkStateSet* CellStates(AtkObject* cell)
{
    // Built from an empty set, as there is no widget behind the cell to inherit states from.
    AtkStateSet* states = atk_state_set_new();
    if (!IsLiveCell(cell)) {
        // A dead cell reports this state alone, so a reader that kept it knows to drop it.
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    SCellState* state = CellStateOf(cell);
    IAccessibleTable* table = CellTable(cell);
    for (AtkStateType type : {ATK_STATE_TRANSIENT, ATK_STATE_VISIBLE, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE})
        atk_state_set_add_state(states, type);
    // The table is expected to give an empty rectangle for a cell that is scrolled out of view;
    // such a cell is visible in ATK's sense but not showing.
    if (!table->AccessibleCellScreenRect(state->row, state->column).IsEmpty())
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    // Header cells stop here: they can be neither selected nor focused.
    if (state->row >= 0) {
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
        if (table->IsAccessibleRowSelected(state->row))
            atk_state_set_add_state(states, ATK_STATE_SELECTED);
        // A pointer comparison is enough, because CellAt keeps a single object per place. The cell
        // is active even when the keyboard is elsewhere, but focused only while the window has the
        // focus.
        if (CurrentCell(state->grid) == cell) {
            atk_state_set_add_state(states, ATK_STATE_ACTIVE);
            if (TableStateOf(state->grid)->window->HasFocus())
                atk_state_set_add_state(states, ATK_STATE_FOCUSED);
        }
    }
    return states;
}

void CellFinalize(GObject* cell)
{
    delete CellStateOf(cell);
    reinterpret_cast<VelGridCellAccessible*>(cell)->state = nullptr;
    G_OBJECT_CLASS(vel_grid_cell_accessible_parent_class)->finalize(cell);
}

// The outputs are zeroed first, so a dead cell yields an empty rectangle instead of unset values.
void CellExtents(AtkComponent* cell, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates)
{
    *x = *y = *width = *height = 0;
    if (!IsLiveCell(cell))
        return;
    SCellState* state = CellStateOf(cell);
    wxRect rect = CellTable(cell)->AccessibleCellScreenRect(state->row, state->column);
    // The table answers in screen coordinates; other systems subtract the screen position of their
    // origin, the top-level window or the grid's own window. A cell at (500, 300) under a
    // top-level window at (400, 200) is at (100, 100) in window coordinates.
    if (coordinates != ATK_XY_SCREEN) {
        const wxWindow* origin = coordinates == ATK_XY_WINDOW ? wxGetTopLevelParent(TableStateOf(state->grid)->window)
                                                              : TableStateOf(state->grid)->window;
        if (origin != nullptr)
            rect.SetPosition(rect.GetPosition() - origin->GetScreenPosition());
    }
    *x = rect.x;
    *y = rect.y;
    *width = rect.width;
    *height = rect.height;
}

// A header cell succeeds too and reports row -1. On failure the outputs are left untouched.
gboolean CellPosition(AtkTableCell* cell, gint* row, gint* column)
{
    if (!IsLiveCell(cell))
        return FALSE;
    *row = CellStateOf(cell)->row;
    *column = CellStateOf(cell)->column;
    return TRUE;
}

AtkObject* CellGrid(AtkTableCell* cell)
{
    SCellState* state = CellStateOf(cell);
    return state == nullptr || state->grid == nullptr ? nullptr : ATK_OBJECT(g_object_ref(state->grid));
}

GPtrArray* CellColumnHeaders(AtkTableCell* cell)
{
    // The array drops one reference per element when it is freed, so each header added needs its
    // own. For a header cell or a dead one the array is empty, not nullptr.
    GPtrArray* headers = g_ptr_array_new_with_free_func(g_object_unref);
    if (IsLiveCell(cell) && CellStateOf(cell)->row >= 0)
        if (AtkObject* header = CellAt(CellStateOf(cell)->grid, -1, CellStateOf(cell)->column))
            g_ptr_array_add(headers, g_object_ref(header));
    return headers;
}

}  // namespace

extern "C" {

static void vel_grid_accessible_init(VelGridAccessible* self)
{
    // g_object_new runs this before the maker can assign the state, so a question in between finds
    // nullptr and TableOf turns it away.
    self->state = nullptr;
}

// Slots not set here keep the behaviour of GTK's widget accessible, which supplies, among others,
// the base states that GridStates extends.
static void vel_grid_accessible_class_init(VelGridAccessibleClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = GridFinalize;
    ATK_OBJECT_CLASS(klass)->get_name = GridName;
    ATK_OBJECT_CLASS(klass)->get_n_children = GridChildCount;
    ATK_OBJECT_CLASS(klass)->ref_child = GridChild;
    ATK_OBJECT_CLASS(klass)->ref_state_set = GridStates;
}

static void vel_grid_accessible_table_init(AtkTableIface* iface)
{
    iface->ref_at = TableRefAt;
    iface->get_index_at = TableIndexAt;
    iface->get_column_at_index = TableColumnAtIndex;
    iface->get_row_at_index = TableRowAtIndex;
    iface->get_n_columns = TableColumnCount;
    iface->get_n_rows = TableRowCount;
    iface->get_column_header = TableColumnHeader;
    iface->get_column_description = TableColumnDescription;
    iface->get_selected_rows = TableSelectedRows;
    iface->is_row_selected = TableIsRowSelected;
    iface->is_selected = TableIsSelected;
    iface->add_row_selection = TableAddRowSelection;
}

// Only adding, reading and testing are offered; the slots for clearing or removing a selection are
// left unset.
static void vel_grid_accessible_selection_init(AtkSelectionIface* iface)
{
    iface->add_selection = SelectionAdd;
    iface->ref_selection = SelectionRef;
    iface->get_selection_count = SelectionCount;
    iface->is_child_selected = SelectionIsChildSelected;
}

static void vel_grid_cell_accessible_init(VelGridCellAccessible* self)
{
    self->state = nullptr;
}

static void vel_grid_cell_accessible_class_init(VelGridCellAccessibleClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = CellFinalize;
    ATK_OBJECT_CLASS(klass)->get_name = CellName;
    ATK_OBJECT_CLASS(klass)->get_parent = CellParent;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = CellIndex;
    ATK_OBJECT_CLASS(klass)->ref_state_set = CellStates;
}

static void vel_grid_cell_accessible_component_init(AtkComponentIface* iface)
{
    iface->get_extents = CellExtents;
}

static void vel_grid_cell_accessible_table_cell_init(AtkTableCellIface* iface)
{
    iface->get_position = CellPosition;
    iface->get_table = CellGrid;
    iface->get_column_header_cells = CellColumnHeaders;
}
}

// The maker captures the table by reference and may run at any later question, so the table must
// stay valid until the destructor has released the hook.
CAccessibleGrid::CAccessibleGrid(wxWindow* window, IAccessibleTable& table)
    : m_window(window)
{
    AccessibleHook::Install(window, [window, &table](GtkWidget*) {
        auto* grid = static_cast<VelGridAccessible*>(g_object_new(vel_grid_accessible_get_type(), nullptr));
        grid->state = new STableState{&table, window, {}, {}};
        atk_object_set_role(ATK_OBJECT(grid), ATK_ROLE_TABLE);
        return ATK_OBJECT(grid);
    });
}

CAccessibleGrid::~CAccessibleGrid()
{
    // Cleared before the release, as the grid object may live on in other hands; TableOf then
    // gives nullptr and no question reaches the table any more.
    if (AtkObject* grid = AccessibleHook::MadeFor(m_window))
        TableStateOf(grid)->table = nullptr;
    AccessibleHook::Release(m_window);
}

// Must be called after the table has taken on the new selection, since CurrentCell and the states
// are read from it here.
void CAccessibleGrid::NotifySelectionMoved() const
{
    AtkObject* grid = AccessibleHook::MadeFor(m_window);
    if (grid == nullptr)
        return;
    // The cell is announced before its state, so a listener knows which descendant the state
    // belongs to. Without a current cell, only the general signal below goes out.
    if (AtkObject* cell = CurrentCell(grid)) {
        g_signal_emit_by_name(grid, "active-descendant-changed", cell);
        // The state is looked up rather than assumed: CurrentCell may return a cell whose row is
        // not selected, when no row is.
        atk_object_notify_state_change(
            cell, ATK_STATE_SELECTED, TableIsRowSelected(ATK_TABLE(grid), CellStateOf(cell)->row));
    }
    g_signal_emit_by_name(grid, "selection-changed");
}

// The cell objects are kept; they read the table at each question, so the signals only have to
// make a listener ask again. Nothing is sent when MadeFor gives no object.
void CAccessibleGrid::NotifyContentChanged() const
{
    if (AtkObject* grid = AccessibleHook::MadeFor(m_window)) {
        g_signal_emit_by_name(grid, "model-changed");
        g_signal_emit_by_name(grid, "visible-data-changed");
    }
}
