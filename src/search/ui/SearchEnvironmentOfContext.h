#pragma once

// The search builders' environment as the search windows fill it from their context before each
// build: the switch words and price factor, the session's feature words and agent parameter, the
// market, the reference data's tour operator model and the clock of the date checks. What only
// one bar sets (bMainBar) stays with that bar.

#include <ctime>

#include "search/SearchEnvironment.h"

class IAppContext;

SSearchEnvironment SearchEnvironmentOf(const IAppContext& context, std::time_t now);
