#pragma once

class CTestServer;

// Registers every endpoint module of the test server; the program calls it,
// and so may a test that wants the whole server in-process.
void RegisterAllEndpoints(CTestServer& server);
