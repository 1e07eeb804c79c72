/*
 * Sorts the answer to a load: an array or null goes to the manager with the window to notify, any
 * other JSON form to FailOnAnswer.
 */
#include "tags/LoadCommentsReq.h"

#include "tags/HotelcommentsManager.h"

namespace korvell::hotelcomments {

CLoadCommentsReq::CLoadCommentsReq(CHotelcommentsManager& manager, HWND notify)
    : CHotelcommentsRequestBase(manager, L"load", SCommentRequestFailure::ERequest::Load, notify)
{ }

void CLoadCommentsReq::OnJson(CHttpFile&, const Json::Value& root)
{
    if (root.isArray() || root.isNull())
        m_manager->OnCommentsLoaded(root, m_notify);
    else
        FailOnAnswer(root);
}

}  // namespace korvell::hotelcomments
