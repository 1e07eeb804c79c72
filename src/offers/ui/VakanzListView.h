#pragma once

// The window that shows a workspace's vacancy list in the panel area of a result view: it hosts
// the list control (CVakanzList) and passes the document's changes on to it.

#include <wx/panel.h>

#include <memory>

#include "offers/VakanzData.h"
#include "offers/ui/VakanzList.h"

class IOffersContext;

class CVakanzListView : public wxPanel, public IVakanzView
{
public:
    CVakanzListView(
        IOffersContext& context, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);
    ~CVakanzListView() override;

    // Shows `data` from now on; the view holds a share of it so that it outlives no data.
    void Attach(std::shared_ptr<CVakanzData> data);
    CVakanzData* GetDocument() const { return m_data.get(); }
    void SetHost(SVakanzListHost host) { m_list->SetHost(std::move(host)); }
    CVakanzList* GetList() const { return m_list; }

    void OnVakanzUpdate(const CVakanzData& data) override;
    void OnVakanzHint(const CVakanzData& data, EVakanzHint hint, int index) override;
    void InitColumns() override;

    int GetUpdateCount() const { return m_updates; }
    int GetColumnInits() const { return m_columnInits; }

private:
    CVakanzList* m_list = nullptr;
    std::shared_ptr<CVakanzData> m_data;
    int m_updates = 0;
    int m_columnInits = 0;
};
