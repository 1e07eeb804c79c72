#pragma once

// A settings page on which the agent defines the tags of a tag store: a new tag from an icon of
// the picker and a name (auto-completed from the store's texts that are not defined yet), the
// list of defined tags with delete, move up and down and an icon change. The agency-tags page
// also uploads icons. Every edit goes into the store's change log at once, so every window
// shows it; the host's Apply sends the log (ITags::SaveDefinedTags), its Cancel undoes it.
//
// The page is a panel that a host (the settings sheet, or CTagSettingsDlg) shows; the host calls
// OnApply and OnCancel and hears of the modified state through SetModifiedHandler.

#include <filesystem>
#include <functional>
#include <string>

#include <wx/image.h>
#include <wx/panel.h>

#include "shell/ui/ACEdit.h"
#include "tags/Tags.h"

class wxButton;
class wxTextCtrl;
class wxStaticText;

namespace korvell::basetags {

class CIconPicker;
class CTagList;

class CTagSettingsPage : public wxPanel
{
public:
    enum class EKind
    {
        HotelTags,
        AgencyTags
    };

    static constexpr int IdDefineGroup = 2366;
    static constexpr int IdStepIcon = 2367;
    static constexpr int IdPicker = 2337;
    static constexpr int IdUpload = 2376;
    static constexpr int IdUploadFormat = 2394;
    static constexpr int IdStepName = 2368;
    static constexpr int IdName = 2338;
    static constexpr int IdAdd = 2339;
    static constexpr int IdDefinedGroup = 2369;
    static constexpr int IdList = 2336;
    static constexpr int IdDelete = 2209;
    static constexpr int IdChangeIcon = 2379;
    static constexpr int IdUp = 2211;
    static constexpr int IdDown = 2210;
    static constexpr std::size_t MaxNameLength = 32;

    CTagSettingsPage(wxWindow* parent, ITags& store, EKind kind);
    ~CTagSettingsPage() override;

    EKind Kind() const { return m_kind; }
    ITags& Store() const { return m_store; }
    // The page's caption ("Doro-Attribute" or "Ketten-Attribute").
    UINT CaptionId() const;

    // Sends the change log; false (told to the agent, the log kept) when the server refused it.
    bool OnApply();
    // Undoes every edit not sent (and an icon change under way).
    void OnCancel();
    bool IsModified() const;
    void SetModifiedHandler(std::function<void(bool)> handler) { m_onModified = std::move(handler); }
    // Whether the name field's drop-down is open (Enter and Escape belong to it then).
    bool IsCompletionShown() const { return m_complete.IsListShown(); }
    bool IsChangingIcon() const { return m_changingIcon; }

    // Where the upload asks for its file (tests give their own); an empty path cancels.
    using FileChooser = std::function<std::filesystem::path(wxWindow* parent)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The preview's answer (tests give their own); true: the agent confirmed the upload.
    using PreviewConfirm = std::function<bool(const wxImage& image, wxWindow* parent)>;
    void SetPreviewConfirm(PreviewConfirm confirm) { m_confirmPreview = std::move(confirm); }

    CTagList& List() const { return *m_list; }
    CIconPicker& Picker() const { return *m_picker; }
    wxTextCtrl& NameField() const { return *m_name; }

    // The commands of the page's buttons (also what a click runs).
    void OnAdd();
    void OnDelete();
    void OnChangeIcon();
    void OnMove(bool up);
    void OnUpload();

private:
    void BuildLayout();
    void UpdateModified();
    void RefreshCompletion();
    void OnListSelection();
    void OnPickerReloaded();
    void EnableForIconChange(bool changing);
    void Tell(UINT stringId, long style = 0);

    ITags& m_store;
    EKind m_kind;
    CIconPicker* m_picker = nullptr;
    CTagList* m_list = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_changeIcon = nullptr;
    wxButton* m_up = nullptr;
    wxButton* m_down = nullptr;
    wxButton* m_upload = nullptr;
    CACEdit m_complete;
    bool m_changingIcon = false;
    std::function<void(bool)> m_onModified;
    FileChooser m_chooseFile;
    PreviewConfirm m_confirmPreview;
};

}  // namespace korvell::basetags
