#pragma once

// The vacancy list of one workspace: the offers checked lately and the list views that show
// them. One per workspace, shared by the result views of that workspace. For now it keeps only
// its views and a row count; the rows themselves (newest first, at most six) come with the
// vacancy list.

#include <vector>

class CVakanzData;

// A window that shows a CVakanzData.
class IVakanzView
{
public:
    virtual ~IVakanzView() = default;
    // The data changed (also the first showing after AddView).
    virtual void OnVakanzUpdate(const CVakanzData& data) = 0;
    // (Re)creates the list's columns in the current language.
    virtual void InitColumns() = 0;
};

class CVakanzData
{
public:
    // Attaches a view once and gives it its first update. The view must call RemoveView before
    // it goes.
    void AddView(IVakanzView* view);
    void RemoveView(IVakanzView* view);
    // Deletes all rows and updates the views.
    void RemoveAllRows();

    int GetRowCount() const { return m_rowCount; }
    const std::vector<IVakanzView*>& GetViews() const { return m_views; }

private:
    void UpdateAllViews() const;

    std::vector<IVakanzView*> m_views;
    int m_rowCount = 0;
};
