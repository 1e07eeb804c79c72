#pragma once

// An owner-drawn tab strip as assistive technologies know a notebook's tabs: a page tab list
// with one page tab for each tab, named by its label, the chosen one selected, each with its
// place on the screen and a "click" that chooses it as a click on it does. A screen reader hears
// of every change of the chosen tab (the selection and the tab's selected state change, and the
// tab the keys are on), and of tabs that come and go.
//
// The tab objects are made when asked for and read the strip at each question, so a renamed tab
// needs no rebuilding; the strip only calls Update after it changed its tabs or its choice.

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

struct SAccessibleTabs
{
    std::function<int()> count;
    std::function<wxString(int tab)> label;
    // The chosen tab, -1 none.
    std::function<int()> selected;
    // Chooses the tab as a click on it does.
    std::function<void(int tab)> select;
    // The tab's place in the strip's client area; empty while it is scrolled out of sight.
    std::function<wxRect(int tab)> rect;
};

class CAccessibleTabStrip
{
public:
    // `window` is the strip; the functions of `tabs` are called while it lives.
    CAccessibleTabStrip(wxWindow* window, SAccessibleTabs tabs);
    ~CAccessibleTabStrip();
    CAccessibleTabStrip(const CAccessibleTabStrip&) = delete;
    CAccessibleTabStrip& operator=(const CAccessibleTabStrip&) = delete;

    // The strip changed its tabs or its choice: tells a listening reader what changed since the
    // last call.
    void Update();

private:
    wxWindow* m_window;
    int m_toldCount = 0;
    int m_toldSelected = -1;
};
