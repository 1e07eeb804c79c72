#pragma once

// A search bar's travel-type row: its radios and labels (the checked one's colour, the texts of
// the travel type shown) and what a click on a radio does: the switch to the other bar, the
// port change the frame hears of, the choice kept in the profile, and a pending web-start search.

#include <functional>
#include <utility>

class COfferDlgBarBase;

class CBarTravelTypes
{
public:
    explicit CBarTravelTypes(COfferDlgBarBase& bar);
    CBarTravelTypes(const CBarTravelTypes&) = delete;
    CBarTravelTypes& operator=(const CBarTravelTypes&) = delete;

    // Who hears of a click on a travel-type radio with the new port while the bar has no frame.
    void SetPortChangedHandler(std::function<void(int port)> handler) { m_onPortChanged = std::move(handler); }

    // The bold labels of the row, their colours and places (the base form's set-up).
    void LoadRow();
    // The radios in the order of the template, each followed by its label, without gaps.
    void LayoutRow();
    // The labels take the colour of their radio's state.
    void UpdateTravelTypeLabelColours();
    void InvalidateTravelTypeLabels();
    void CheckTravelTypeRadio(int id);
    void UpdateTravelTypeLabels(int kind);
    void OnRadio1();
    void OnRadio2();
    void OnRadio3();
    void OnRadio4();
    void OnRadio5();
    void OnRadio6();
    void OnRadio7();
    void OnRadio8();
    void OnLastMinute();
    void OnPackage();

private:
    struct SRadioHandling;
    void RunMainBarRadio(const SRadioHandling& handling);
    void ApplyTravelTypeCommand(int code, int raValue);

    COfferDlgBarBase& m_bar;
    std::function<void(int)> m_onPortChanged;
};
