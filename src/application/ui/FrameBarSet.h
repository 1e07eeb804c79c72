#pragma once

// The frame's bars as its parts see them: the customer tab strip, the blue strip, the two search
// bars and the one of them that serves the current workspace. The bars are made anew on a
// language switch, so a part asks for them each time and keeps no pointer.

class COfferDlgBar;
class COfferDlgBarBase;
class COfferDlgBarBlau;
class COfferDlgBarNurFlug;
class CTabDlgBar;

class IFrameBarSet
{
public:
    virtual CTabDlgBar* GetTabStrip() const = 0;
    virtual COfferDlgBarBlau* GetBlueBar() const = 0;
    virtual COfferDlgBar* GetMainBar() const = 0;
    virtual COfferDlgBarNurFlug* GetFlightBar() const = 0;
    virtual COfferDlgBarBase* GetCurrentBar() const = 0;
    virtual void SetCurrentBar(COfferDlgBarBase* bar) = 0;

protected:
    ~IFrameBarSet() = default;
};
