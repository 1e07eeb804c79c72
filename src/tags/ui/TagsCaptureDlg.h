#pragma once

// Sets the tags of one hotel or of several: the store's defined tags with three-state checks
// (on: every edited hotel carries the tag, partial: some do, off: none). "Auswahl aufheben"
// unchecks all, "Attribute bearbeiten" opens the store's settings page. OK sends the change
// (ITags::UpdateTaggings); when the server refuses it the agent is told and the dialog stays
// open with nothing changed. ShowModal returns wxID_OK after a successful save.

#include <set>

#include <wx/dialog.h>

#include "platform/CString.h"
#include "tags/Tags.h"
#include "tags/ui/TagSettingsPage.h"

class CVRColorButton;
class wxStaticText;

namespace korvell::basetags {

class CTagList;

class CTagsCaptureDlg : public wxDialog
{
public:
    static constexpr int IdTitle = 2358;
    static constexpr int IdClear = 1079;
    static constexpr int IdEditTags = 2368;

    // One hotel, shown by its name.
    CTagsCaptureDlg(wxWindow* parent, ITags& store, CTagSettingsPage::EKind page, UINT captionId, ITags::Id region,
        ITags::Id object, const CString& objectName);
    // Several hotels: "%d Hotels ausgewählt".
    CTagsCaptureDlg(wxWindow* parent, ITags& store, CTagSettingsPage::EKind page, UINT captionId, ITags::Id region,
        const std::set<ITags::Id>& objects);

    CTagList& List() const { return *m_list; }
    const CString& Title() const { return m_title; }

    void OnOk();
    void OnEditTags();

private:
    void Build(UINT captionId);
    void CountTags();

    ITags& m_store;
    CTagSettingsPage::EKind m_page;
    ITags::Id m_region;
    std::set<ITags::Id> m_objects;
    CString m_title;
    CTagList* m_list = nullptr;
};

}  // namespace korvell::basetags
