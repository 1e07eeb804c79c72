#include "server/Endpoints.h"

#include "server/BookingPages.h"
#include "server/CommentEndpoints.h"
#include "server/FlightFormPages.h"
#include "server/BridgePages.h"
#include "server/CrsExportEndpoints.h"
#include "server/DeskExchangeEndpoints.h"
#include "server/InventoryEndpoints.h"
#include "server/KillRuleEndpoints.h"
#include "server/LoginEndpoints.h"
#include "server/MaskGatewayEndpoints.h"
#include "server/MaskOfferPrices.h"
#include "server/NameSearchEndpoints.h"
#include "server/ProductComparisonEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/ServiceCenterEndpoints.h"
#include "server/SettingsEndpoints.h"
#include "server/TagEndpoints.h"
#include "server/TestServer.h"
#include "server/UpdateEndpoints.h"
#include "server/VacancyCheckEndpoints.h"
#include "server/WebPages.h"
#include "server/WidgetEndpoints.h"

// The one list of endpoint modules. A module is a pair FooEndpoints.h/.cpp
// with `void RegisterFooEndpoints(CTestServer&)`; add its include and its call
// here. (A list, not self-registering statics: the server is a static library,
// and the linker drops object files that nothing refers to.)
void RegisterAllEndpoints(CTestServer& server)
{
    static_cast<void>(server);
    RegisterBridgePagesEndpoints(server);
    // The search endpoints take the search path over from the inventory's region table.
    // Kill rules share the search path; the rest of it goes on to the search endpoints.
    const auto inventory = RegisterInventoryEndpoints(server);
    const auto tags = RegisterTagEndpoints(server, *inventory);
    RegisterKillRuleEndpoints(server, RegisterSearchEndpoints(server, inventory));
    const auto login = RegisterLoginEndpoints(server);
    RegisterCommentEndpoints(server, *tags, login);
    const auto pages = RegisterWebPagesEndpoints(server, login);
    RegisterServiceCenterEndpoints(server, login);
    // The export hands offers to the booking mask; the mask's gateway charges what they cost.
    const auto maskPrices = std::make_shared<CMaskOfferPrices>(server);
    RegisterCrsExportEndpoints(server, login, maskPrices);
    RegisterUpdateEndpoints(server);
    RegisterNameSearchEndpoints(server);
    RegisterSettingsEndpoints(server);
    RegisterVacancyCheckEndpoints(server);
    RegisterBookingPagesEndpoints(server, pages);
    RegisterFlightFormEndpoints(server);
    RegisterProductComparisonEndpoints(server);
    RegisterMaskGatewayEndpoints(server, maskPrices);
    RegisterWidgetEndpoints(server);
    RegisterDeskExchangeEndpoints(server);
}
