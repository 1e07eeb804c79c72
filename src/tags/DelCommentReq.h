#pragma once

// Deletes a comment: body {"id": n}; any JSON object but a refusal {"error": ...} confirms it.

#include <cstdint>

#include "tags/HotelcommentsRequestBase.h"

namespace korvell::hotelcomments {

class CDelCommentReq : public CHotelcommentsRequestBase
{
public:
    CDelCommentReq(CHotelcommentsManager& manager, std::uint32_t commentId, std::uint32_t iff, HWND notify);

    void OnJson(CHttpFile& file, const Json::Value& root) override;

    static bool IsConfirmation(const Json::Value& root);

private:
    std::uint32_t m_commentId;
    std::uint32_t m_iff;
};

}  // namespace korvell::hotelcomments
