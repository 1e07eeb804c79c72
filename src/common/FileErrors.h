#pragma once

// The causes of a failed file operation as the program names them in its logs and boxes: the
// system error number mapped to one of fifteen causes, each with its English text.

// The cause of a system error number (0 for none, 1 for one without a closer cause).
int FileExceptionCauseOf(int errorNumber);
// The text of a cause; empty for a number outside 0 to 14.
const wchar_t* FileExceptionCauseText(int cause);
