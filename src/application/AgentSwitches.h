#pragma once

// The switch words and settings that decide what the program offers the agent: the account's
// feature word, the switch words of vr.ini, the market and the agent's profile, the installed
// reservation clients.

#include "platform/WinTypes.h"

// The values of SAgentSwitches::m_nVacancySource.
enum class EVacancySource : int
{
    CustomerTab = 1,
    Marketplace = 2,
};

struct SAgentSwitches
{
    DWORD m_dwFeatures = 0;
    DWORD m_dwSwitches = 0;
    DWORD m_dwSwitches2 = 0;
    DWORD m_dwInstalledClients = 0;
    int m_bInteractiveLogin = 1;
    int m_bOrvadoMode = 0;
    int m_nDoubleClickAction = 0;
    // Where the last booking page was opened: 1 a customer tab, 2 the market place. Every offer
    // added to a vacancy list carries it.
    int m_nVacancySource = 1;
    double m_dPriceFactor = 0.0;
};
