#pragma once

// Keeps what the program and its web engine write private to the agent. The engine's processes
// write its disk cache, cookies and local storage with the rights the process's file-creation
// mask leaves, and an open page's address may carry the session id: the mask is set to leave
// files 0600 and folders 0700, and the engine's folders of earlier runs lose group and other
// rights. The engine's disk cache goes to the program's own cache folder,
// $XDG_CACHE_HOME/Korvell/Velmora/WebKit (0700), instead of one named after the binary, and
// keeps nothing there: the engine's network cache would name the pages' addresses, session ids
// included, so every web context runs without a disk cache and the network cache of earlier runs
// is removed. Its website data (cookies, storage) stays where the engine keeps it, so that logins
// survive.
// Called once at start, before the engine's default context exists.

void KeepWebDataPrivate();
