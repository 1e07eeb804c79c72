#pragma once

// What a chosen offer of the offers grid opens besides its row: the rental-car tab for its
// dates, the transfer-only page, the selling points (USP) of the offer in the hotels view, and
// the copy of its parameters. A part of the offers grid, over its rows.

#include <cstdint>

#include "platform/CString.h"

class CGridView3;
class IGridsContext;

class COfferFollowOns
{
public:
    explicit COfferFollowOns(CGridView3& grid);

    // Forgets the dates and links of the offer chosen before (a cleared grid).
    void Clear();

    // The USP question of the current row; "" when there is none (travel types 654 and 653 only).
    CString BuildUspText() const;
    void RequestUsp();
    void OpenRentalCar(std::int64_t departure, int days);
    void OpenTransferLink(std::int64_t departure, int days);
    void CopyRowToClipboard();

    const CString& RentalCarRange() const { return m_rentalRange; }
    const CString& TransferLink() const { return m_transferLink; }
    const CString& TransferTitle() const { return m_transferTitle; }
    const CString& LastUspText() const { return m_lastUsp; }
    void SetTransferPartnerAddress(const CString& address) { m_transferPartner = address; }

private:
    CGridView3& m_grid;
    IGridsContext& m_context;
    CString m_rentalRange;
    CString m_rentalDestination;
    CString m_transferLink;
    CString m_transferTitle;
    CString m_transferPartner = L"https://transfer.velmora-partner.example";
    CString m_lastUsp;
};
