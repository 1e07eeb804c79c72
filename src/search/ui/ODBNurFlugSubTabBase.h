#pragma once

// What the two sub tabs of the flight-only bar share: the adults list, the child ages, the two
// dates with their weekday statics and calendar buttons, the persons value of the last search,
// the show-all switch, and the operations through which the bar drives the tab it shows. Each
// tab is a panel of its own template; the parameter strings come from CFlightParamsBuilder,
// which reads the tab's controls through SFlightTabValues and asks the tab's host.

#include <wx/panel.h>

#include <ctime>
#include <memory>
#include <span>

#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "search/FlightParamsBuilder.h"
#include "search/ODDLGDATA.h"
#include "search/ui/BarTemplate.h"

class ISearchContext;
class ISearchBarFrame;

// What a sub tab needs of the bar that hosts it.
class IFlightSubTabHost
{
public:
    virtual ~IFlightSubTabHost() = default;
    // The main frame (grids and views by kind); null without one.
    virtual ISearchBarFrame* Frame() = 0;
    // A message box with a string-table text.
    virtual void ShowMessage(UINT stringId) = 0;
    // A Yes/No question with a string-table text; true for Yes.
    virtual bool AskYesNo(UINT stringId) = 0;
    // The clock of the date rules.
    virtual std::time_t Now() = 0;
};

class CODBNurFlugSubTabBase : public wxPanel
{
public:
    // The tabs' background, the application's background colour.
    static constexpr unsigned char kBackground[3] = {229, 232, 239};

    CODBNurFlugSubTabBase(wxWindow* parent, int templateId, ISearchContext& context, IFlightSubTabHost& host);
    ~CODBNurFlugSubTabBase() override;

    // The typing advance of short fields (child ages here, the main bar's durations): once the
    // field `id` of `form` that the agent types into holds `count` characters, the keyboard goes
    // to the next shown tab stop after it, whose text is selected; when that is an edit, what
    // was typed beyond `count` characters goes into it.
    static void AdvanceAfterTwoChars(wxWindow& form, int id, int count);

    // ---- what the bar calls
    virtual void InitControls() { }
    // The parameter string of a search kind into `out` (a refusal is a negative number or "0").
    virtual void GetParams(CString& out, int kind) = 0;
    virtual void LoadTexts() = 0;
    virtual void ClearForm() = 0;
    // The current persons value without "personen=".
    virtual void BuildPersonsParam(CString& out) const;
    virtual void SetDlgData(const ODDLGDATA& data) = 0;
    virtual void GetDlgData(ODDLGDATA& data) = 0;
    virtual void DoRequestSearchEngine(int kind, const CString& parentKey) = 0;
    virtual void SearchReturnLeg() { }
    // A non-empty text becomes the price label 2183.
    virtual void SetPriceLabel(const CString& text);
    // The persons value of the last search; with `strip` without "personen=".
    virtual void GetPersonsParam(CString& out, bool strip) const;
    // Fills the tab from a destination record ('|'-separated).
    virtual void ApplySearchRequest(const CString& record) { (void)record; }

    int GetShowAll() const { return m_showAll; }
    void SetShowAll(int value) { m_showAll = value; }
    // The screen rectangle of a weekday static and the texts of both date edits.
    void GetDateInputs(int staticId, wxRect& rect, CString& departure, CString& ret) const;
    // Empties the regions and offers grids (and the grid of kind 2) and their headers.
    void ResetResultPanes();
    int GetTemplateId() const { return m_templateId; }

    // ---- controls by id (missing controls read as empty and are skipped when written)
    CString Text(int id) const;
    void SetText(int id, const CString& text);
    // The tab's controls fitted to their texts after new captions (FitControlsToText).
    void FitControls();
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    void EnableControl(int id, bool enable);
    // The focus goes to a field with its whole text selected.
    void FocusAndSelect(int id);
    void FocusWithCaretAtEnd(int id);

protected:
    class CParamsHost;

    // The tab's first set-up: texts, calendar bitmaps, child ages of the last search, adults.
    void InitDialog();
    // The controls both tabs have, as the builder reads them.
    SFlightTabValues ReadCommonValues() const;
    SSearchEnvironment Environment() const;
    CFlightParamsBuilder Builder(SSearchEnvironment& environment);
    // Fills the common controls of a form record, and reads them back.
    void SetCommonData(const ODDLGDATA& data);
    void GetCommonData(ODDLGDATA& data) const;
    void ClearCommonFields();
    // The field that takes the rest of a long return date: 1078 or 1000.
    virtual int FieldAfterReturnDate() const = 0;
    // The builder normalised the duration fields (only the charter tab has them).
    virtual void RewriteDurationFields(int from, int to) { (void)from, (void)to; }
    // A text change of a field the base does not handle (the event stays in the tab).
    virtual void OnFieldChanged(int id) { (void)id; }
    std::tm Today() const;
    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    ISearchContext& m_context;
    IFlightSubTabHost& m_host;
    CString m_persons;
    int m_showAll = 0;

private:
    void OnText(wxCommandEvent& event);
    void OnDateTyped(int fieldId, int weekdayId, int nextId, bool departure);

    int m_templateId;
    std::unique_ptr<CParamsHost> m_paramsHost;
    CMessageTarget m_target;
};
