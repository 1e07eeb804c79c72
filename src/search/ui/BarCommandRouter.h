#pragma once

// What the controls of a search bar send, routed to the bar: the travel-type radios, the
// buttons, the typed dates and child ages, the date spin steps, the bar's keys and the main
// window's enabling rules at each update pass; and the clicks other windows ask for
// (UM_BARCLICK). The bar binds it once its controls are made.

#include <wx/event.h>

#include "search/SearchBarFrameRules.h"

class COfferDlgBarBase;
class wxKeyEvent;
class wxSpinEvent;
class wxUpdateUIEvent;

class CBarCommandRouter
{
public:
    explicit CBarCommandRouter(COfferDlgBarBase& bar)
        : m_bar(bar)
    { }

    // Binds the handlers of the bar's controls, its keys and its update pass.
    void Route();
    // A radio button of the bar is clicked (checked, and its handler runs); any other id runs as
    // the command of its button.
    void ClickControl(int id);
    // BM_CLICK on one of the bar's radio buttons; an id without a radio does nothing.
    void ClickRadio(int id);

private:
    void OnRadio(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);
    // `delta` as the spin control gives it: -1 up (one day later), +1 down.
    void OnSpin(wxSpinEvent& event, int delta);
    void OnKey(wxKeyEvent& event);
    void OnUpdateControl(wxUpdateUIEvent& event);
    CSearchBarFrameRules::SState FrameRuleState(int controlId) const;
    // Two digits in a child's age move the focus on to the next field.
    void OnChildAgeChanged(int fieldId);

    COfferDlgBarBase& m_bar;
};
