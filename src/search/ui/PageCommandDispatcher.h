#pragma once

// The commands that web pages in the bar's browser views send back (UM_TITLECOMMAND with the
// page's command context): which page spoke, the '#'-separated fields, one action per command
// word. The text work of the commands is CPageCommand's (search/PageCommand.h); this class
// carries the results out on the bar, the main frame (ISearchBarFrame) and the application.
//
// Contexts: 1 the map popup, 2 the booking page, 3 web tabs and widgets (-1: a widget passes the
// command on), 4 news and information panels, 5 the school-holiday calendar, 6 the image clip,
// 7 the information board. A command word its context does not name does nothing.

#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferDlgBarBase;
class ISearchContext;
class CPageCommand;

class CPageCommandDispatcher
{
public:
    CPageCommandDispatcher(COfferDlgBarBase& bar, ISearchContext& context);

    // -1 for a null text, 0 after a failure the command reports, else 1.
    LRESULT Dispatch(int context, const wchar_t* text);

    // The message boxes of the page commands and the offer follow-ups ("ERROR", "Angekommen",
    // the session end); tests replace them. Null: a wx message box.
    static void SetMessageBox(std::function<void(const CString& text)> show);
    static void ShowMessage(const CString& text);

private:
    LRESULT OnMap(const CPageCommand& command);
    LRESULT OnBookingPage(const CPageCommand& command);
    LRESULT OnWebTab(const CPageCommand& command, bool fromWidget);
    LRESULT OnNewsPanel(const CPageCommand& command);
    LRESULT OnSchoolHolidays(const CPageCommand& command);
    LRESULT OnInformationBoard(const CPageCommand& command);

    LRESULT FullTextSearch(const CPageCommand& command);
    LRESULT SpecialOffer(const CPageCommand& command);
    LRESULT Export(const CPageCommand& command, bool fromWidget);
    LRESULT CarRentalExport(const CPageCommand& command);
    void ServiceCenterCount(const CString& countField, bool refreshBackup);
    void BookingMaskTransfer(const CPageCommand& command);
    void WebMask(const CString& bookingParams);
    void SessionEnd(const CString& messageTail);
    void NewsSessionEnd(const CPageCommand& command);

    // Form helpers on the bar's controls.
    void SetFieldText(int id, const CString& text);
    void SetOperators(const CString& operators);
    void CheckRadio(int id, bool checked);
    void SelectTravelTypeRadio(int radioId);
    void StartSearch();
    HWND MainWindow() const;
    CString Country() const;
    CString Language() const;
    DWORD SwitchWord() const;
    CString SessionId() const;
    void Log(const CString& text) const;

    COfferDlgBarBase& m_bar;
    ISearchContext& m_context;
};
