/*
 * Checks the service's reply to a new comment and completes the comment with what the service
 * assigned. An accepting answer gives the stored copy its id and timestamp before the manager
 * receives it; any other answer goes to FailOnAnswer.
 */
#include "tags/AddCommentReq.h"

#include "tags/HotelcommentsManager.h"

namespace korvell::hotelcomments {

namespace {

bool ReadNumber(const Json::Value& value, std::int64_t& out)
{
    // JsonCpp's isInt() also accepts a real such as 5.0, hence the type test; 2147483648 fails
    // isInt() before asInt() is reached.
    if ((value.type() != Json::intValue && value.type() != Json::uintValue) || !value.isInt() || value.asInt() < 0)
        return false;
    out = value.asInt();
    return true;
}

}  // namespace

CAddCommentReq::CAddCommentReq(
    CHotelcommentsManager& manager, const CHotelComment& comment, std::uint32_t iff, HWND notify)
    : CHotelcommentsRequestBase(manager, L"add", SCommentRequestFailure::ERequest::Add, notify)
    , m_comment(comment)
    , m_iff(iff)
{ }

bool CAddCommentReq::ReadAnswer(const Json::Value& root, std::uint32_t& id, std::int64_t& timestamp)
{
    std::int64_t number = 0;
    // Both outputs stay untouched on failure, since the timestamp is read last.
    if (!root.isObject() || !ReadNumber(root["comment_id"], number) || !ReadNumber(root["timestamp"], timestamp))
        return false;
    id = static_cast<std::uint32_t>(number);
    return true;
}

void CAddCommentReq::OnJson(CHttpFile&, const Json::Value& root)
{
    std::uint32_t id = 0;
    std::int64_t timestamp = 0;
    if (!ReadAnswer(root, id, timestamp)) {
        FailOnAnswer(root);
        return;
    }
    m_comment.SetId(id);
    m_comment.SetTimestamp(timestamp);
    m_manager->OnCommentAdded(m_comment, m_iff, m_notify);
}

}  // namespace korvell::hotelcomments
