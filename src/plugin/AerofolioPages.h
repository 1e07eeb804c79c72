#pragma once

// The plug-in's own pages: shown while the form loads, on a client or server error of the form
// server, and when the host sent no session token.

#include <string>

namespace aerofolio {

enum class EPage
{
    Loading = 1000,
    ClientError = 1004,
    ServerError = 1005,
    NoToken = 1006,
};

// The page as an XHTML document (UTF-8).
std::string PageDocument(EPage page);

}  // namespace aerofolio
