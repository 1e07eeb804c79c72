#pragma once

// The context menu of the hotels grid and what its commands do: hotel information pages, the
// world map, ServiceCenter marks, the image clip, colour groups, tags and copies.
//
// The menu is built anew for every right click from the session's feature words, the
// application's switches, the travel type of the owner search bar and the number of selected
// rows. With one selected row (or none) the clicked row is the target of every row command.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/defs.h>
#include <wx/gdicmn.h>

#include "grids/HotelColorGroups.h"
#include "platform/CString.h"

class CStdGrid;
class IGridsContext;
class wxMenu;

class CHotelGridMenu
{
public:
    // The menu's item ids.
    enum ECommand
    {
        CmdCancel = 0,
        CmdHotelInfo = 100,
        CmdServiceCenter = 101,
        CmdServiceCenterMark = 102,
        CmdServiceCenterUnmark = 103,
        CmdImageClip = 106,
        CmdHotelTags = 107,
        CmdAgencyTags = 108,
        CmdAgencyTagSettings = 109,
        CmdWorldMap = 110,
        CmdColourGroup1 = 4097,
        CmdColourGroup2 = 4098,
        CmdColourBoth = 4099,
        CmdColourRemove = 4100,
        CmdColourExport = 4101,
        CmdColourImport = 4102,
        CmdColourSave = 4103,
        CmdCopyValue = 4104,
        CmdCopyGrid = 4105,
        // Above wx's stock ids: GTK gives an item with a stock id the stock shortcut (Ctrl+N,
        // Ctrl+O, ...), which would show in the menu though the frame's own commands own them.
        CmdHotelTagFirst = wxID_HIGHEST + 1000,  // + position of the tag in the store's defined order
        CmdAgencyTagFirst = wxID_HIGHEST + 1100,
    };
    // Tags offered in a submenu; the others through "More ...".
    static constexpr int kMaxTagItems = 10;
    // The ServiceCenter takes at most this many hotels at once.
    static constexpr int kMaxServiceCenterHotels = 5;

    // Asks a yes/no question; true for yes.
    using Question = std::function<bool(const CString& text)>;
    // Asks for the file of the colour groups (save: a file to write); nothing when cancelled.
    using FileChooser = std::function<std::optional<std::filesystem::path>(bool save)>;

    explicit CHotelGridMenu(CStdGrid& grid);
    ~CHotelGridMenu();

    // The menu for a right click on (row, col); null when none shows.
    std::unique_ptr<wxMenu> CreateMenu(int row, int col);
    // Runs a command of that menu for (row, col).
    void RunCommand(int command, int row, int col);
    // Shows the menu at `point` (grid client coordinates) and runs the chosen command.
    void ShowAt(int row, int col, const wxPoint& point);

    // The rows a row command works on: the selected rows, or the clicked one when at most one
    // row is selected.
    std::vector<int> TargetRows(int row) const;

    // The colour-group commands without their dialogs.
    bool ExportColorGroups(const std::filesystem::path& file) const;
    bool ImportColorGroups(const std::filesystem::path& file);
    // Sends the groups to the server and tells the agent the outcome.
    EHotelColorSave SaveColorGroups();
    // Every data row gets the background of its hotel's group (white for none).
    void ApplyHotelColours();

    // Replaces the dialogs (tests; a window without a screen).
    void SetQuestion(Question question) { m_question = std::move(question); }
    void SetFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

private:
    void AppendServiceCenterItems(wxMenu& menu, int targetCount) const;
    void AppendColourGroupMenu(wxMenu& menu) const;
    void AppendTagItems(wxMenu& menu, int row, int targetCount) const;
    void AppendCopyItems(wxMenu& menu, int row, int col) const;
    void ApplyColourToRows(int command, int row);
    void ToggleTag(int command, int row);
    void OpenTagsDialog(int command, int row);
    void OpenWorldMap(int row) const;
    void PostImageClip(int row) const;
    void MarkForServiceCenter(int row) const;
    bool Ask(UINT textId) const;
    std::optional<std::filesystem::path> ChooseFile(bool save) const;
    CString TravelTypeText() const;
    int RegionNumber() const;
    EHotelColorSave SendColorGroups() const;

    CStdGrid& m_grid;
    IGridsContext& m_context;
    Question m_question;
    FileChooser m_fileChooser;
};
