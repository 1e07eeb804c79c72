#pragma once

// The comments of one hotel in a scrolling list (CCommentsViewer), loaded when the dialog
// opens, with a button to write another. Close, Escape and the close box end it.

#include <cstdint>

#include <wx/dialog.h>

#include "platform/CString.h"

class CCommentsViewer;
class CHotelcommentsManager;
class CVRColorButton;

class CHotelCommentsShowDlg : public wxDialog
{
public:
    static constexpr int IDC_HOTEL_NAME = 2358;
    static constexpr int IDC_COMMENTS = 2359;
    static constexpr int IDC_WRITE = 2360;

    CHotelCommentsShowDlg(
        const CString& hotelName, std::uint32_t iff, CHotelcommentsManager& manager, wxWindow* parent);

    int DoModal();
    CCommentsViewer* GetViewer() const { return m_viewer; }
    // Opens the form for another comment; the list shows it when it was saved.
    void OnWrite();

private:
    void BuildControls(const CString& hotelName);
    void OnCharHook(wxKeyEvent& event);
    void Finish(int code);

    CString m_hotelName;
    std::uint32_t m_iff;
    CHotelcommentsManager& m_manager;
    CCommentsViewer* m_viewer = nullptr;
    CVRColorButton* m_close = nullptr;
    CVRColorButton* m_write = nullptr;
};
