/*
 * Lets the agent define, delete, reorder and re-icon the tags of one store, and upload icons on
 * the agency page. Each edit goes to the store at once and stays there unsent until OnApply saves
 * it or OnCancel discards it; after an edit UpdateModified tells the host. The add button has two
 * jobs, switched by m_changingIcon: normally it defines a new tag, while an icon change is running
 * it confirms the picked icon. OnChangeIcon starts that mode, and OnAdd or OnCancel ends it. The
 * store must outlive the page, whose destructor still calls it.
 */
#include "tags/ui/TagSettingsPage.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "offers/OffersStringIds.h"
#include "tags/TagsStringIds.h"
#include "platform/wx/WxConversions.h"
#include "tags/ui/IconPicker.h"
#include "tags/ui/IconPreviewDlg.h"
#include "tags/ui/IconUpload.h"
#include "tags/ui/TagList.h"
#include "tags/ui/TagMessages.h"

namespace korvell::basetags {

namespace {

wxString Text(UINT id)
{
    return ToWx(LoadAppText(id));
}

std::wstring Trimmed(const wxString& text)
{
    // Blanks inside the name are kept: "  Sea view " becomes "Sea view", and a text of blanks
    // becomes empty, which OnAdd refuses.
    wxString trimmed(text);
    trimmed.Trim(true).Trim(false);
    return trimmed.ToStdWstring();
}

}  // namespace

CTagSettingsPage::CTagSettingsPage(wxWindow* parent, ITags& store, EKind kind)
    : wxPanel(parent, wxID_ANY)
    , m_store(store)
    , m_kind(kind)
    , m_chooseFile([](wxWindow* owner) {
        wxFileDialog dialog(owner, Text(IDS_TAGPAGE_UPLOAD_TITLE), wxEmptyString, L"*.png",
            Text(IDS_TAGPAGE_PNG_FILTER), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        // A cancelled dialog gives an empty path, which OnUpload takes as the end of the upload.
        return dialog.ShowModal() == wxID_OK ? std::filesystem::path(dialog.GetPath().ToStdWstring())
                                             : std::filesystem::path();
    })
    , m_confirmPreview([](const wxImage& image, wxWindow* owner) {
        korvell::CIconPreviewDlg preview(image, owner);
        return preview.ShowModal() == wxID_OK;
    })
{
    // The layout comes first because it creates m_name, which the completion attaches to.
    BuildLayout();
    m_complete.Init(m_name);
    m_complete.SetMode(CACEdit::ModeWholeText);
    RefreshCompletion();
}

CTagSettingsPage::~CTagSettingsPage()
{
    // A tag under icon change gets its old icon back.
    m_store.CancelIconChange();
}

UINT CTagSettingsPage::CaptionId() const
{
    return m_kind == EKind::AgencyTags ? IDS_AGENCY_TAGS_CAPTION : IDS_TAGPAGE_HOTEL_CAPTION;
}

void CTagSettingsPage::BuildLayout()
{
    const bool agency = m_kind == EKind::AgencyTags;
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* defineBox = new wxStaticBoxSizer(wxVERTICAL, this, Text(IDS_TAGPAGE_DEFINE_GROUP));
    wxWindow* defineParent = defineBox->GetStaticBox();
    defineParent->SetId(IdDefineGroup);
    defineBox->Add(
        new wxStaticText(defineParent, IdStepIcon, Text(IDS_TAGPAGE_STEP_ICON)), wxSizerFlags().Border(wxALL, 4));
    auto* pickerRow = new wxBoxSizer(wxHORIZONTAL);
    // The agency picker is 80 pixels narrower, 254 against 334, as the upload column stands beside
    // it. Both have the height of three cells plus 2 pixels.
    const wxSize pickerSize(agency ? 254 : 334, 3 * CIconPickerModel::CellSize + 2);
    if (agency)
        m_picker = new CIconPickerCtxMenu(defineParent, IdPicker, m_store, pickerSize);
    else
        m_picker = new CIconPicker(defineParent, IdPicker, m_store, pickerSize);
    m_picker->SetMinSize(pickerSize);
    pickerRow->Add(m_picker, wxSizerFlags().Border(wxLEFT | wxRIGHT, 4));
    if (agency) {
        auto* uploadColumn = new wxBoxSizer(wxVERTICAL);
        m_upload = new wxButton(defineParent, IdUpload, Text(IDS_TAGPAGE_UPLOAD));
        m_upload->SetToolTip(Text(IDS_TAGPAGE_UPLOAD_FORMAT));
        uploadColumn->Add(m_upload, wxSizerFlags().Expand());
        // SetLabelText shows an '&' of the text as it is; as a constructor label it would be taken
        // for a mnemonic.
        auto* format = new wxStaticText(defineParent, IdUploadFormat, wxEmptyString);
        format->SetLabelText(Text(IDS_TAGPAGE_UPLOAD_FORMAT));
        uploadColumn->Add(format, wxSizerFlags().Border(wxTOP, 4));
        pickerRow->Add(uploadColumn, wxSizerFlags().Border(wxRIGHT, 4));
    }
    defineBox->Add(pickerRow);
    defineBox->Add(
        new wxStaticText(defineParent, IdStepName, Text(IDS_TAGPAGE_STEP_NAME)), wxSizerFlags().Border(wxALL, 4));
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    m_name =
        new wxTextCtrl(defineParent, IdName, wxEmptyString, wxDefaultPosition, wxSize(220, -1), wxTE_PROCESS_ENTER);
    m_name->SetMaxLength(MaxNameLength);
    nameRow->Add(m_name, wxSizerFlags(1).Border(wxLEFT | wxRIGHT, 4));
    m_add = new wxButton(defineParent, IdAdd, Text(IDS_TAGPAGE_ADD));
    nameRow->Add(m_add, wxSizerFlags().Border(wxRIGHT, 4));
    defineBox->Add(nameRow, wxSizerFlags().Expand().Border(wxBOTTOM, 4));
    column->Add(defineBox, wxSizerFlags().Expand().Border(wxALL, 6));

    auto* definedBox = new wxStaticBoxSizer(wxHORIZONTAL, this, Text(IDS_TAGPAGE_DEFINED_GROUP));
    wxWindow* definedParent = definedBox->GetStaticBox();
    definedParent->SetId(IdDefinedGroup);
    m_list = new CTagList(definedParent, IdList, m_store, false, wxSize(250, 160));
    definedBox->Add(m_list, wxSizerFlags(1).Expand().Border(wxALL, 4));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_delete = new wxButton(definedParent, IdDelete, Text(IDS_TAGPAGE_DELETE));
    m_changeIcon = new wxButton(definedParent, IdChangeIcon, Text(IDS_TAGPAGE_CHANGE_ICON));
    m_up = new wxButton(definedParent, IdUp, Text(IDS_TAGPAGE_UP));
    m_down = new wxButton(definedParent, IdDown, Text(IDS_TAGPAGE_DOWN));
    for (wxButton* button : {m_delete, m_changeIcon, m_up, m_down})
        buttons->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM, 4));
    // Nothing is selected yet; OnListSelection enables these two once a tag is.
    m_delete->Disable();
    m_changeIcon->Disable();
    definedBox->Add(buttons, wxSizerFlags().Border(wxALL, 4));
    column->Add(definedBox, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 6));
    SetSizerAndFit(column);

    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    m_name->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnAdd(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_changeIcon->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeIcon(); });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(true); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(false); });
    if (m_upload != nullptr)
        m_upload->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUpload(); });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnListSelection(); });
    m_picker->SetReloadHandler([this] { OnPickerReloaded(); });
}

void CTagSettingsPage::Tell(UINT stringId, long style)
{
    // A style of 0 stands for the usual warning with an OK button.
    ShowTagMessage(stringId, style != 0 ? style : wxOK | wxICON_EXCLAMATION, this);
}

bool CTagSettingsPage::IsModified() const
{
    // Uploaded icons count as unsent edits on the agency page even when no tag was changed.
    return m_store.HasUnsavedChanges() || (m_kind == EKind::AgencyTags && m_store.HasNewIcons());
}

void CTagSettingsPage::UpdateModified()
{
    if (m_onModified)
        m_onModified(IsModified());
}

void CTagSettingsPage::RefreshCompletion()
{
    // Emptied first, as the list is built anew after each definition or deletion and names would
    // otherwise pile up twice.
    m_complete.RemoveSearchAll();
    std::vector<std::wstring> texts;
    m_store.GetUndefinedTagTexts(texts);
    for (const std::wstring& text : texts)
        m_complete.AddSearchString(text);
}

void CTagSettingsPage::OnListSelection()
{
    const ITags::Id tag = m_list->GetSelectedTag();
    // A read-only tag cannot be deleted but may get another icon; tag 0, no selection, turns both
    // off.
    m_delete->Enable(tag != 0 && !m_store.IsTagReadOnly(tag));
    m_changeIcon->Enable(tag != 0);
}

void CTagSettingsPage::OnPickerReloaded()
{
    // During an icon change the tag's old icon is offered first; otherwise nothing is selected.
    m_picker->SelectIcon(m_store.GetPreviousIconId());
    if (m_changingIcon)
        m_picker->SetFocus();
}

void CTagSettingsPage::OnMove(bool up)
{
    const ITags::Id tag = m_list->GetSelectedTag();
    if (tag == 0)
        return;
    // False from the store means nothing moved. When the list reloads it finds its selection again
    // by tag, so repeated presses carry the same tag along.
    if (up ? m_store.MoveDefinedTagUp(tag) : m_store.MoveDefinedTagDown(tag))
        UpdateModified();
}

void CTagSettingsPage::OnDelete()
{
    const ITags::Id tag = m_list->GetSelectedTag();
    if (tag == 0)
        return;
    // The button was set when the tag was selected, so the tag's state is asked again now.
    if (m_store.IsTagReadOnly(tag)) {
        Tell(IDS_TAGPAGE_READ_ONLY);
        return;
    }
    // No is the default, so Enter alone deletes nothing.
    if (ShowTagMessage(IDS_TAGPAGE_DELETE_ASK, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    m_store.UndefineTag(tag);
    UpdateModified();
    RefreshCompletion();
    // The deleted tag was the selected one, so the buttons must be set again for what is selected
    // now.
    OnListSelection();
}

void CTagSettingsPage::EnableForIconChange(bool changing)
{
    // The picker and the add button are left out, as they are needed to finish the change.
    // m_upload is null on the hotel page.
    for (wxWindow* control : {static_cast<wxWindow*>(m_list), static_cast<wxWindow*>(m_delete),
             static_cast<wxWindow*>(m_changeIcon), static_cast<wxWindow*>(m_name), static_cast<wxWindow*>(m_up),
             static_cast<wxWindow*>(m_down), static_cast<wxWindow*>(m_upload)}) {
        if (control != nullptr)
            control->Enable(!changing);
    }
    // The disabled name field says why it cannot be edited.
    if (changing)
        m_name->SetToolTip(Text(IDS_TAGPAGE_NAME_LOCKED_TIP));
    else
        m_name->UnsetToolTip();
    m_add->SetLabel(Text(changing ? IDS_SC_OK : IDS_TAGPAGE_ADD));
    // The loop has just enabled Delete and Change icon whatever the selection; this sets them back
    // to what the selection allows.
    if (!changing)
        OnListSelection();
}

void CTagSettingsPage::OnChangeIcon()
{
    const ITags::Id tag = m_list->GetSelectedTag();
    if (tag == 0 || m_changingIcon)
        return;
    // Set before the store call: a picker reload it sets off then finds the flag and takes the
    // focus.
    m_changingIcon = true;
    m_store.BeginIconChange(tag);
    std::wstring text;
    m_store.GetTagText(tag, text);
    m_name->ChangeValue(text);
    EnableForIconChange(true);
    m_picker->SetFocus();
}

void CTagSettingsPage::OnAdd()
{
    const ITags::Id icon = m_picker->GetSelectedIconId();
    if (m_changingIcon) {
        if (icon == 0) {
            Tell(IDS_TAGPAGE_CHOOSE_ICON);
            return;
        }
        // Cleared before the commit, so that a reload of the picker it sets off does not pull the
        // focus back.
        m_changingIcon = false;
        m_store.CommitIconChange(icon);
        m_name->ChangeValue(wxEmptyString);
        EnableForIconChange(false);
        m_list->SetFocus();
        UpdateModified();
        return;
    }
    if (icon == 0) {
        Tell(IDS_TAGPAGE_CHOOSE_ICON);
        m_picker->SetFocus();
        return;
    }
    const std::wstring name = Trimmed(m_name->GetValue());
    if (name.empty()) {
        m_name->SetFocus();
        Tell(IDS_TAGPAGE_NAME_MISSING);
        return;
    }
    // DefineTag returns 0 when it adds nothing. The typed name then stays in the field for
    // correction.
    if (m_store.DefineTag(icon, name) != 0) {
        m_name->ChangeValue(wxEmptyString);
    } else {
        // The name is defined already (case ignored): show that tag.
        if (const ITags::Id existing = m_store.FindTagId(name); existing != 0)
            m_list->SelectTag(existing);
        Tell(IDS_TAGPAGE_NAME_EXISTS);
    }
    UpdateModified();
    RefreshCompletion();
}

void CTagSettingsPage::OnUpload()
{
    if (m_kind != EKind::AgencyTags || m_changingIcon)
        return;
    const std::filesystem::path file = m_chooseFile(this);
    if (file.empty())
        return;
    const SIconUpload upload = ReadIconUpload(file);
    if (upload.refusal != 0) {
        Tell(upload.refusal);
        return;
    }
    // AddIcon runs only after the agent confirmed. A declined preview and an icon the store
    // refuses end in the same notice.
    if (m_confirmPreview(upload.image, this) && m_store.AddIcon(upload.name, upload.bytes)) {
        UpdateModified();
        return;
    }
    Tell(IDS_TAGPAGE_IMAGE_DISCARDED, wxOK | wxICON_INFORMATION);
}

bool CTagSettingsPage::OnApply()
{
    bool saved = false;
    {
        // The inner block ends the busy cursor before an error box can appear.
        wxBusyCursor wait;
        saved = m_store.SaveDefinedTags();
    }
    if (!saved) {
        // The edits are not discarded here; false tells the dialog's OK to stay open so that they
        // can be sent again.
        Tell(IDS_HOTELMENU_TAGS_SAVE_FAILED, wxOK | wxICON_ERROR);
        return false;
    }
    UpdateModified();
    return true;
}

void CTagSettingsPage::OnCancel()
{
    if (m_changingIcon) {
        m_changingIcon = false;
        EnableForIconChange(false);
        m_name->ChangeValue(wxEmptyString);
    }
    // Called also when no change is running. The old icon is put back before the remaining edits
    // are discarded.
    m_store.CancelIconChange();
    m_store.DiscardChanges();
    UpdateModified();
}

}  // namespace korvell::basetags
