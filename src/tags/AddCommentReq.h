#pragma once

// Sends a new comment: body the comment's members and "iff"; the service answers
// {"comment_id": n, "timestamp": t} (integers 0 .. 2^31 - 1) when it took the comment.

#include <cstdint>

#include "tags/HotelComment.h"
#include "tags/HotelcommentsRequestBase.h"

namespace korvell::hotelcomments {

class CAddCommentReq : public CHotelcommentsRequestBase
{
public:
    CAddCommentReq(CHotelcommentsManager& manager, const CHotelComment& comment, std::uint32_t iff, HWND notify);

    void OnJson(CHttpFile& file, const Json::Value& root) override;

    // The id and time of an accepting answer; false for any other answer.
    static bool ReadAnswer(const Json::Value& root, std::uint32_t& id, std::int64_t& timestamp);

private:
    CHotelComment m_comment;
    std::uint32_t m_iff;
};

}  // namespace korvell::hotelcomments
