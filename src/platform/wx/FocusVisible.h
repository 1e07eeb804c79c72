#pragma once

// GTK shows the focus ring of its own controls only once the keyboard was used in a window, and
// a dialog inherits that state from its parent when it opens: opened after a click, a dialog
// showed no ring on the control that has the focus, and the agent who goes on by keyboard could
// not see where the keys act. A window passed here shows the ring from its first frame.

class wxTopLevelWindow;

void ShowFocusRingFromTheStart(wxTopLevelWindow& window);
