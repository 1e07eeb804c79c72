#pragma once

// The texts the flight booking form's browser side builds: the form post of the session token,
// the offer handed to the page, and the form's default address.

#include <cstdint>
#include <string>
#include <string_view>

namespace aerofolio {

// The form server's default page, used when the host names no form address.
inline constexpr const char* kDefaultFormUrl =
    "https://eu-booking.velmora.example/klvelmoapplications/bookingmaskflight/public/index/";

// The header lines of the form request.
inline constexpr const char* kUserAgent = "Aerofolio-Client";
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded; charset=utf-8";

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::u16string_view text);

// The application/x-www-form-urlencoded form of the text's UTF-8 bytes: letters, digits and
// "-._~" stay, a blank becomes "+", every other byte "%XX" (upper case).
std::string FormUrlEncodeUtf8(std::u16string_view text);

// The body that carries the session token: "SID=" and the encoded token.
std::string SessionPostBody(std::u16string_view token);

// The text as the content of a JSON string (without the quotes), written by the JSON library:
// quote, backslash and control characters escaped ("\t", "\u0001" ...), other characters as UTF-8.
std::string JsonEscape(std::u16string_view text);

// "SE3FLIGHT" (1), "SAIR" (2) or "UNKNOWN".
const char* XmlModusText(std::int32_t xmlModus);

struct SOfferFields
{
    std::u16string sessionId;
    std::u16string offerId;
    std::u16string travellers;
    std::int32_t showPriceDetails = 0;
    std::int32_t xmlModus = 0;
    std::int32_t showInvoicePriceDetails = 0;
};

// The offer for the page: a JSON object of six members, one per line.
std::string OfferJson(const SOfferFields& offer);

// "scheme://host[:port]" of an absolute http(s) URL, lower case; empty for anything else.
std::string OriginOf(std::string_view url);

}  // namespace aerofolio
