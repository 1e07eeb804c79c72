#pragma once

// Loads the comments of one hotel: body {"iff": n}; the answer is an array of comment objects
// (null: none), handed to the manager whatever else it holds; a refusal or another form is a
// failure of the load.

#include "tags/HotelcommentsRequestBase.h"

namespace korvell::hotelcomments {

class CLoadCommentsReq : public CHotelcommentsRequestBase
{
public:
    CLoadCommentsReq(CHotelcommentsManager& manager, HWND notify);

    void OnJson(CHttpFile& file, const Json::Value& root) override;
};

}  // namespace korvell::hotelcomments
