/*
 * Applies the results of the date rules to a bar's text fields and opens the holiday calendar. The
 * typing and spin methods read a field, pass its text and Today() to CBarDateRules, and write the
 * outcome to fields, labels, focus and profile. The calendar path turns both dates into an address
 * and loads it into one popup, held in a file-level pointer that the CBarDates objects share. Each
 * opening aims the popup's commands at the bar that asked, and the destructor withdraws that
 * target if it is still its own.
 */
#include "search/ui/BarDates.h"

#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "application/SearchContext.h"
#include "search/SearchStringIds.h"
#include "net/UrlDirectory.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "net/TextTests.h"
#include "search/BarDateRules.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/MyFrame.h"

namespace {

// The page commands of the calendar reach the bar with this context.
constexpr int kCalendarContext = 5;
constexpr int kCalendarWidth = 208;
constexpr int kCalendarHeight = 260;

// The holiday calendar's popup, shared by both bars; the frame clears it when it goes.
CMyFrame* g_sharedPopup = nullptr;

// A missing control and one that is no text field both read as empty, so callers cannot tell them
// from an empty date.
CString FieldText(wxWindow& window, int id)
{
    const auto* field = dynamic_cast<wxTextCtrl*>(window.FindWindow(id));
    return field != nullptr ? FromWx(field->GetValue()) : CString();
}

}  // namespace

CBarDates::CBarDates(COfferDlgBarBase& bar, ISearchContext& context)
    : m_bar(bar)
    , m_context(context)
{ }

// If another bar has opened the calendar since, the target is no longer this bar and stays set.
// The popup itself is not destroyed here.
CBarDates::~CBarDates()
{
    // The calendar may outlive this bar; its page commands must not reach a dead target.
    if (g_sharedPopup != nullptr && g_sharedPopup->GetCommandTarget() == m_bar.GetSafeHwnd())
        g_sharedPopup->SetCommandTarget(nullptr, kCalendarContext);
}

std::time_t CBarDates::Now() const
{
    return m_clock != 0 ? m_clock : std::time(nullptr);
}

std::tm CBarDates::Today() const
{
    const std::time_t now = Now();
    std::tm today{};
    // The day is the local one and changes at local midnight. localtime_r fills the caller's
    // structure instead of a shared static one.
    localtime_r(&now, &today);
    return today;
}

void CBarDates::ShowDateError(int fieldId)
{
    m_bar.ShowBarMessage(IDS_DATE_TYPING_ERROR);
    if (auto* field = dynamic_cast<wxTextCtrl*>(m_bar.FindWindow(fieldId))) {
        // Focus and selection come after the message, so the next key typed replaces the whole
        // rejected text.
        field->SetFocus();
        field->SelectAll();
    }
}

void CBarDates::OnDateTyped(int fieldId, int weekdayId, int nextId, bool departure)
{
    auto* field = dynamic_cast<wxTextCtrl*>(m_bar.FindWindow(fieldId));
    if (field == nullptr)
        return;
    const SDateTyping typing = CBarDateRules::OnDateTyped(FromWx(field->GetValue()), departure, Today());
    wxWindow* weekday = m_bar.FindWindow(weekdayId);
    // An error ends the handling here: the weekday label and the next field stay as they were.
    if (typing.action == SDateTyping::EAction::DateError) {
        ShowDateError(fieldId);
        return;
    }
    if (weekday != nullptr) {
        // Every outcome other than ShowWeekday blanks the label, so no weekday of an earlier date
        // stays beside unfinished text.
        const CString name = typing.action == SDateTyping::EAction::ShowWeekday
            ? CBarDateRules::WeekdayShortName(typing.weekday)
            : CString();
        weekday->SetLabel(ToWx(name));
    }
    auto* next = dynamic_cast<wxTextCtrl*>(m_bar.FindWindow(nextId));
    if (typing.moveToNext && next != nullptr) {
        next->SetFocus();
        next->SelectAll();
    }
    // The surplus goes to the next field, if there is one. That field is written after this one,
    // because SetValue raises a text event whose handling may itself move the focus and select
    // text. The insertion point at the end lets further digits append to the overflow.
    if (typing.overflows) {
        // The field's own change event runs again for the six characters it keeps.
        field->SetValue(ToWx(typing.keep));
        if (next != nullptr) {
            next->SetValue(ToWx(typing.overflow));
            next->SetFocus();
            next->SetInsertionPoint(typing.overflow.GetLength());
        }
    }
}

void CBarDates::SpinDeparture(int delta)
{
    auto* field = dynamic_cast<wxTextCtrl*>(m_bar.FindWindow(BarId::DateHin));
    if (field == nullptr)
        return;
    field->SetFocus();
    const SDateSpin spin = CBarDateRules::OnDepartureSpin(FromWx(field->GetValue()), delta, Today());
    // The value goes to the profile on each step, even when the field's text does not change.
    m_bar.WriteProfileText(L"DATE_HIN", spin.stored);
    if (spin.messageId != 0)
        m_bar.TellMessageHook(spin.messageId);
    if (spin.beep) {
        if (m_beep)
            m_beep();
        else
            wxBell();
    }
    // SetValue raises a text event, which the router passes to OnChangeDateHin; an unchanged text
    // is not written and spares that run.
    if (spin.changed)
        field->SetValue(ToWx(spin.text));
}

void CBarDates::SpinReturn(int delta)
{
    auto* field = dynamic_cast<wxTextCtrl*>(m_bar.FindWindow(BarId::DateRue));
    auto* departure = dynamic_cast<wxTextCtrl*>(m_bar.FindWindow(BarId::DateHin));
    if (field == nullptr)
        return;
    field->SetFocus();
    const CString departureText = departure != nullptr ? FromWx(departure->GetValue()) : CString();
    // The return rule also sees the departure, and its answer can change both: otherText is for
    // the departure field, text for the return field.
    const SDateSpin spin = CBarDateRules::OnReturnSpin(FromWx(field->GetValue()), departureText, delta, Today());
    m_bar.WriteProfileText(L"DATE_RUE", spin.stored);
    if (spin.messageId != 0)
        m_bar.TellMessageHook(spin.messageId);
    if (spin.otherChanged && departure != nullptr)
        departure->SetValue(ToWx(spin.otherText));
    if (spin.changed)
        field->SetValue(ToWx(spin.text));
    // The writes above raise text events, and date typing can move the focus on; this brings it
    // back to the field being stepped.
    field->SetFocus();
}

namespace {

// The calendar picture at `scale` times its 16 pixels, drawn at that size (not scaled up), so
// that its lines stay one device pixel thin and its day squares sharp.
wxBitmap DrawCalendarPicture(int scale)
{
    // Design coordinates run from 0 to 16. At scale 2 the size is 32, and the sheet starts at (2,
    // 4) and is 28 wide and 26 high.
    const int size = 16 * scale;
    const auto at = [scale](int design) { return design * scale; };
    // The corners and the margin around the sheet show the button's face: they are painted in a
    // colour the picture does not use and masked out (a fresh bitmap holds no defined pixels).
    const wxColour outside(255, 0, 255);
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(outside));
    dc.Clear();
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(wxPen(wxColour(90, 90, 90)));
    dc.DrawRectangle(at(1), at(2), size - at(2), size - at(3));
    dc.SetBrush(wxBrush(wxColour(200, 40, 40)));
    dc.SetPen(wxPen(wxColour(200, 40, 40)));
    dc.DrawRectangle(at(2), at(3), size - at(4), at(3));
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.SetBrush(wxBrush(wxColour(60, 60, 60)));
    // Twelve day squares, two units wide with a gap of one. The last (row 2, column 3) starts at x
    // = 3 + 9 = 12, y = 7 + 6 = 13.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            dc.DrawRectangle(at(3 + column * 3), at(7 + row * 3), at(2), at(2));
    }
    // The bitmap must leave the device context before a mask is made from it. The bitmap then owns
    // the mask.
    dc.SelectObject(wxNullBitmap);
    bitmap.SetMask(new wxMask(bitmap, outside));
    return bitmap;
}

}  // namespace

wxBitmapBundle CBarDates::CalendarPicture()
{
    return wxBitmapBundle::FromBitmaps(DrawCalendarPicture(1), DrawCalendarPicture(2));
}

CMyFrame* CBarDates::SharedPopup()
{
    return g_sharedPopup;
}

void CBarDates::HideSharedPopup()
{
    if (g_sharedPopup != nullptr)
        g_sharedPopup->Hide();
}

void CBarDates::ShowCalendarUnder(int kind, int weekdayId)
{
    const wxWindow* weekday = m_bar.FindWindow(weekdayId);
    // Without the weekday label the popup opens below the whole bar.
    const wxRect anchor = weekday != nullptr ? weekday->GetScreenRect() : m_bar.GetScreenRect();
    m_bar.ShowHolidayCalendar(kind, FieldText(m_bar, BarId::DateHin), FieldText(m_bar, BarId::DateRue), anchor);
}

void CBarDates::ShowHolidayCalendar(int kind, const CString& departureText, const wxRect& anchor)
{
    m_context.HideInfoBalloon();
    const wxRect rect(anchor.GetLeft(), anchor.GetBottom() + 1, kCalendarWidth, kCalendarHeight);
    if (g_sharedPopup != nullptr) {
        g_sharedPopup->Hide();
        g_sharedPopup->SetSize(rect);
    } else {
        // The parent is the bar's parent, not the bar, so the popup can stay when the bar goes.
        // Later openings by other bars reuse this frame.
        g_sharedPopup = new CMyFrame(0, nullptr, wxEmptyString, rect, m_bar.GetParent(),
            wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT);
        g_sharedPopup->SetOwnerReference(&g_sharedPopup);
    }
    g_sharedPopup->SetCommandTarget(m_bar.GetSafeHwnd(), kCalendarContext);

    // The return value is read from the field now: the argument may be older.
    const CString returnText = FieldText(*m_bar.FormWindow(), BarId::DateRue);
    UINT message = 0;
    const CString departureValue = CBarDateRules::CalendarValue(departureText, Today(), &message);
    const CString returnValue = CBarDateRules::CalendarValue(returnText, Today(), &message);

    // A copy is converted in place, because GetUrl below takes the language as Program() holds it.
    CString language = m_context.Program().m_strLanguage;
    LanguageNameToCode(language, true);
    const CString country = CString(m_context.Agent().m_session.GetCountry().c_str());
    CString base;
    CUrlDirectory::Instance().GetUrl(URLID_KALENDER, base, country, m_context.Program().m_strLanguage);
    // A closed profile and a missing entry both give "-1".
    const CString state =
        CProfile::IsOpen() ? CProfile::Instance().GetString(L"Initialisierung", L"BL_Ferien", L"-1") : CString(L"-1");
    const CString url = CBarDateRules::CalendarUrl(
        base, kind, state, country, departureValue, returnValue, m_bar.State().strPort, language);
    m_calendarUrl = url;
    g_sharedPopup->Navigate(url);
    g_sharedPopup->Show();
    g_sharedPopup->Raise();
}
