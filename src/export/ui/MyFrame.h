#pragma once

// CMyFrame moved to the browser windows of shell/ui; this name stays for the code that includes it.
#include "shell/ui/MyFrame.h"
