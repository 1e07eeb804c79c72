#pragma once

// The list that shows a workspace's vacancy list in the panel area of a result view. A stand-in
// until the vacancy list is built: an empty report list that follows its data and counts its
// updates and column rebuilds.

#include <wx/listctrl.h>

#include <memory>

#include "offers/VakanzData.h"

class CVakanzListView : public wxListCtrl, public IVakanzView
{
public:
    CVakanzListView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);
    ~CVakanzListView() override;

    // Shows `data` from now on; the list holds a share of it so that it outlives no data.
    void Attach(std::shared_ptr<CVakanzData> data);

    void OnVakanzUpdate(const CVakanzData& data) override;
    void InitColumns() override;

    int GetUpdateCount() const { return m_updates; }
    int GetColumnInits() const { return m_columnInits; }

private:
    std::shared_ptr<CVakanzData> m_data;
    int m_updates = 0;
    int m_columnInits = 0;
};
