#pragma once

// The common ground of the main frame's parts (CFrameWorkspaces, CFrameWebContent,
// CFrameCommands, CFrameHandOvers): the frame as IFrameWindow, through which a part reaches the
// others, each by its own interface. Every part owns its state; the bars and the strip are made
// anew on a language switch, so a part asks for them each time instead of keeping a pointer.

#include "application/ui/FrameBarSet.h"
#include "application/ui/FramePages.h"
#include "application/ui/FrameTabs.h"
#include "application/ui/FrameWindow.h"

class CFramePart
{
protected:
    explicit CFramePart(IFrameWindow& frame)
        : m_frame(frame)
    { }

    IFrameTabs& Tabs() const { return m_frame.Workspaces(); }
    IFramePages& Pages() const { return m_frame.WebContent(); }
    IFrameBarSet& Bars() const { return m_frame.Bars(); }

    IFrameWindow& m_frame;
};
