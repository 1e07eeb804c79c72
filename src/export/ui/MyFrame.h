#pragma once

// CMyFrame moved to the browser windows of ui/ui; this name stays for the code that includes it.
#include "ui/ui/MyFrame.h"
