/*
 * Chooses between the comment list and the form for a first comment, and returns after the chosen
 * modal dialog has closed; an iff of 0 opens neither.
 */
#include "tags/ui/HotelCommentsOpener.h"

#include "tags/HotelcommentsManager.h"
#include "tags/ui/HotelCommentsCaptureDlg.h"
#include "tags/ui/HotelCommentsShowDlg.h"

void OpenHotelComments(CHotelcommentsManager& manager, const CString& hotelName, std::uint32_t iff, wxWindow* parent)
{
    if (iff == 0)
        return;
    if (manager.GetCommentCount(iff) != 0) {
        CHotelCommentsShowDlg dialog(hotelName, iff, manager, parent);
        dialog.DoModal();
    } else {
        CHotelCommentsCaptureDlg dialog(hotelName, iff, manager, parent);
        dialog.DoModal();
    }
}
