#pragma once

// The ids of customer tabs: one counter for the whole process, starting at 1, so an id names
// one workspace for the whole run and is never handed out twice.

class CTabIdCounter
{
public:
    static int Next();
};
