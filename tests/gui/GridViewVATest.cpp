// The tour-operator set grid: rows in and out, the check boxes, the bulk menu of a set column,
// and who may change the sets.

#include "grids/ui/GridViewVA.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/menu.h>

#include <fstream>

#include "support/gui/LoopWaits.h"
#include "GridTestSupport.h"
#include "common/SwitchBits.h"

namespace {

class GridViewVATest : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        m_grid = new CGridViewVA(m_app.GridsContext(), m_frame, 100);
        m_grid->PreSubclassWindow();
        m_grid->SetModifiedHandler([this] { ++m_modified; });
        SetSession(0, 0, {"TUI", "ITS"});
    }

    // The login's part that decides about the sets: feature word 1, the AGV handling and the
    // company tour operators.
    void SetSession(DWORD features1, int agvHandling, const std::vector<std::string>& company)
    {
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["features"][1] = features1;
        login["company_touroperators"] = Json::Value(Json::arrayValue);
        login["agv_handling"] = agvHandling;
        for (const std::string& code : company)
            login["company_touroperators"].append(code);
        m_app.MutableAgent().m_session.ParseLoginJson(login);
    }

    void Fill()
    {
        m_grid->SetReadOnly(true);
        m_grid->AddRow(L"TUI", L"TUI Deutschland", 0);
        m_grid->AddRow(L"ALL", L"Alltours", 5);
        m_grid->AddRow(L"ITS", L"ITS Reisen", 2);
        m_grid->SetReadOnly(false);
    }

    std::vector<int> Bits() { return {m_grid->FindRow(L"ALL"), m_grid->FindRow(L"ITS"), m_grid->FindRow(L"TUI")}; }

    CGridViewVA* m_grid = nullptr;
    int m_modified = 0;
};

TEST_F(GridViewVATest, RowsGoInAndComeBackAsSetBits)
{
    Fill();
    EXPECT_EQ(3, m_grid->Model().GetRowCount());
    // Sorted by code once the page has filled it.
    EXPECT_EQ(L"ALL", m_grid->Model().GetValue(1, 4));
    EXPECT_EQ(L"TUI", m_grid->Model().GetValue(3, 4));
    EXPECT_EQ((std::vector<int>{5, 2, 0}), Bits());
    EXPECT_EQ(0, m_grid->FindRow(L"XYZ"));
    EXPECT_EQ(0, m_grid->FindRow(L"Kürzel")) << "the header row is no operator";
    EXPECT_EQ(GridControl::CheckBox, m_grid->Model().Cell(1, 2).control);
    EXPECT_EQ(L"Set1", m_grid->Model().GetValue(0, 1));
    EXPECT_EQ(L"Veranstalter", m_grid->Model().GetValue(0, 5));
    EXPECT_FALSE(m_grid->IsColumnShown(0));
    EXPECT_EQ(0xCDF3FDu, m_grid->Model().Cell(0, 3).interior);
    // The set grid as its settings page shows it.
    m_frame->SetSize(520, 160);
    m_grid->SetSize(m_frame->GetClientSize());
    m_frame->Show();
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame));
    vel::test::KeepScreenshot(vel::test::WindowPicture(*m_grid), "set-grid.png");
}

TEST_F(GridViewVATest, AClickTogglesASetBox)
{
    Fill();
    m_grid->OnCellClick(2, 2, 0, wxPoint());  // ITS, set 2 on
    EXPECT_EQ(0, m_grid->FindRow(L"ITS"));
    EXPECT_EQ(1, m_modified);
    m_grid->OnCellClick(3, 2, 0, wxPoint());  // TUI, set 2 off
    EXPECT_EQ(2, m_grid->FindRow(L"TUI"));
    m_grid->OnCellClick(3, 4, 0, wxPoint());  // the code column
    m_grid->OnCellClick(0, 1, 0, wxPoint());  // the header
    EXPECT_EQ((std::vector<int>{5, 0, 2}), Bits());
    EXPECT_EQ(2, m_modified);
}

TEST_F(GridViewVATest, TheMenuChangesGroupsOfOperators)
{
    Fill();
    const std::unique_ptr<wxMenu> menu = m_grid->CreateSetMenu();
    EXPECT_EQ(8u, menu->GetMenuItemCount());
    EXPECT_EQ(wxS("Alle nicht Konzern-Veranstalter aktivieren"), menu->GetLabelText(CGridViewVA::MenuOthersOn));

    struct Case
    {
        int command;
        int col;
        std::vector<int> bits;  // ALL, ITS, TUI afterwards, from 5, 2, 0
    } cases[] = {
        {CGridViewVA::MenuOthersOn, 1, {5, 2, 0}},   // ALL already in set 1
        {CGridViewVA::MenuCompanyOn, 1, {5, 3, 1}},  // ITS and TUI are company operators
        {CGridViewVA::MenuAllOff, 3, {1, 2, 0}},
        {CGridViewVA::MenuAllOn, 2, {7, 2, 2}},
        {CGridViewVA::MenuCompanyOff, 2, {5, 0, 0}},
        {CGridViewVA::MenuOthersOff, 1, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        // Back to 5, 2, 0 for each case.
        m_grid->Model().SetRowCount(0);
        Fill();
        m_modified = 0;
        m_grid->RunMenuCommand(c.command, c.col);
        EXPECT_EQ(c.bits, Bits()) << c.command << " on " << c.col;
        EXPECT_EQ(1, m_modified);
    }
}

TEST_F(GridViewVATest, SetsChangeOnlyWhereTheSessionAllows)
{
    struct Case
    {
        DWORD features1;
        int agv;
        bool editable;
    } cases[] = {
        {0, 0, true},
        {Feature1::AgencyOperatorSets, 0, false},
        {Feature1::AgencyOperatorSets, 2, true},
    };
    for (const Case& c : cases) {
        SetSession(c.features1, c.agv, {"TUI", "ITS"});
        m_grid->Model().SetRowCount(0);
        Fill();
        EXPECT_EQ(c.editable, m_grid->CanEditSets());
        m_grid->OnCellClick(1, 1, 0, wxPoint());
        EXPECT_EQ(c.editable ? 4 : 5, m_grid->FindRow(L"ALL")) << c.features1 << "/" << c.agv;
    }
}

}  // namespace
