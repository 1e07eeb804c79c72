// velmora: the starter. Registers its protocol, installs a downloaded update and starts velmain
// from its own folder with its own arguments (see starter/StarterApp.h).
#include <iostream>
#include <string>
#include <vector>

#include "application/OfferViewApp.h"
#include "common/CommandLineHelp.h"
#include "common/ProtocolUrl.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"
#include "starter/StarterApp.h"

namespace {

constexpr const char* kUsage =
    "Usage: velmora [klvelmo:LINK | velmora:LINK | NUMBER]\n"
    "       velmora --help | --version\n"
    "\n"
    "The starter of Velmora, the booking client for travel agencies. It registers the\n"
    "\"klvelmo\" link protocol for the user, installs an update that velmain downloaded in an\n"
    "earlier run, and starts velmain from its own folder with its own arguments, a \"klvelmo://\"\n"
    "prefix written as \"velmora://\". It has no window; a missing velmain is reported in a\n"
    "message box.\n"
    "\n"
    "  --help         this text\n"
    "  --version      the program's version\n"
    "\n"
    "Other arguments go to velmain unchanged (see velmain --help).\n";

}  // namespace

int main(int argc, char** argv)
{
    KeepNewFilesPrivate();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto code =
            AnswerHelpOrVersion("velmora", WideToUtf8(COfferViewApp::ProgramVersion), kUsage, arguments, std::cout))
        return *code;
    // The start works on its copy; the command line the process shows keeps a link's
    // credentials masked.
    CProtocolUrl::MaskSecretsOfArguments(argc, argv);
    CStarterApp app(CStarterApp::DefaultLocations());
    return app.Run(arguments);
}
