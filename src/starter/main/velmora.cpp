// velmora: the starter. Registers its protocol, installs a downloaded update and starts velmain
// from its own folder with its own arguments (see starter/StarterApp.h).
#include <string>
#include <vector>

#include "starter/StarterApp.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CStarterApp app(CStarterApp::DefaultLocations());
    return app.Run(arguments);
}
