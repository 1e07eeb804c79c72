#pragma once

// Which reservation clients the agent's machine has, found once at start-up; the choice of
// export targets reads the result.
//
// On Linux only the clients that talk TCP to localhost can be there, and they leave files the
// program can see: the bosys control file in the maker folder and the Sabre port files in the
// data folder. The Synccess client is known only by its Windows registry key, and the COM
// (Amadeus Selling Platform, CETS) and DDE (BUMA) clients do not exist here: all count as not
// installed.

#include "platform/WinTypes.h"

class CExportClientDetection
{
public:
    // Bits of the installed-clients word (m_dwInstalledClients).
    static constexpr DWORD BosysClient = 0x1;
    static constexpr DWORD SynccessClient = 0x2;

    struct SClients
    {
        bool bosys = false;                   // bosys_control.ini in the maker folder
        bool synccess = false;                // registry only: never on Linux
        bool sabrePortFile = false;           // sabre_port.ini in the data folder
        bool sabreHolidaysPortFile = false;   // sabreholidays_port.ini in the data folder
        bool amadeusSellingPlatform = false;  // COM
        bool cets = false;                    // COM
        bool buma = false;                    // DDE

        DWORD InstalledClientsWord() const;
    };

    // Creates the maker folder when it is missing, as the bosys client expects to find it.
    static SClients Detect();
};
