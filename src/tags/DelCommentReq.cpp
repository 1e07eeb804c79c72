/*
 * Judges the service's reply to a deletion and passes the ids kept since construction to the
 * manager, or the answer to FailOnAnswer.
 */
#include "tags/DelCommentReq.h"

#include "tags/HotelcommentsManager.h"

namespace korvell::hotelcomments {

CDelCommentReq::CDelCommentReq(CHotelcommentsManager& manager, std::uint32_t commentId, std::uint32_t iff, HWND notify)
    : CHotelcommentsRequestBase(manager, L"del", SCommentRequestFailure::ERequest::Delete, notify)
    , m_commentId(commentId)
    , m_iff(iff)
{ }

// An empty object confirms; an "error" member refuses whatever its value, even null.
bool CDelCommentReq::IsConfirmation(const Json::Value& root)
{
    // A refusal is an object too; it must not count as done.
    return root.isObject() && !root.isMember("error");
}

void CDelCommentReq::OnJson(CHttpFile&, const Json::Value& root)
{
    if (IsConfirmation(root))
        m_manager->OnCommentDeleted(m_commentId, m_iff, m_notify);
    else
        FailOnAnswer(root);
}

}  // namespace korvell::hotelcomments
