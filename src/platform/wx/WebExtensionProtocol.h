#pragma once

// What the program's views and the program's extension in the engine's web process agree on.
// The engine sends a form submission with its own Content-Type and lets no caller add to it;
// the extension sees every request of a page before it leaves and sets the headers a view asked
// for on that view's next POST to the address it named.

namespace webext {

// Folder of the extension library, beside the program.
inline constexpr const char* kFolder = "webkit-extensions";

// Message to a page: parameters "(sa(ss))", the address of the coming POST and its header lines
// (name, value), each replacing a header of that name. Good for one request.
inline constexpr const char* kPostHeadersMessage = "velmora-post-headers";

}  // namespace webext
