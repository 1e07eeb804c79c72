#pragma once

// A notebook whose window goes (with the dialog it sits in) removes its pages one by one. With
// the desktop's accessibility bridge listening, GTK's object of each removed page then asks the
// notebook for the tab label of a page it no longer holds, and GTK reports a critical failure
// for every page. A notebook without shown tabs has no labels to ask for: its dialog hides them
// as it goes, when nobody sees them any more.

class wxBookCtrlBase;

void HideTabsForTeardown(wxBookCtrlBase* book);
