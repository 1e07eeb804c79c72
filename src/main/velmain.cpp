/*
 * Starts the booking client from the command line. Help and version requests are answered before
 * the toolkit starts. Otherwise main copies the arguments, masks the process's own, and passes the
 * copy to wxEntry, whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "application/OfferViewApp.h"
#include "application/ui/VelmainApp.h"
#include "common/CommandLineHelp.h"
#include "common/ProtocolUrl.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"

// Registers CVelmainApp as the class wxEntry creates, without generating a main, so the steps
// below can run first.
wxIMPLEMENT_APP_NO_MAIN(CVelmainApp);

namespace {

constexpr const char* kUsage =
    "Usage: velmain [NUMBER | velmora:LINK]\n"
    "       velmain --help | --version\n"
    "\n"
    "Velmora, the booking client for travel agencies: search package holidays, hotels and\n"
    "flights across many tour operators, check vacancy and price, compare offers and hand an\n"
    "offer to the agency's reservation system or a booking mask. The agent logs in to the\n"
    "maker's web services in the program's login dialog.\n"
    "\n"
    "  NUMBER         a number other than 0 allows a second running program and uses the\n"
    "                 development servers\n"
    "  velmora:LINK   a link of the program's protocol; handed to the program that already\n"
    "                 runs, if there is one\n"
    "  --help         this text\n"
    "  --version      the program's version\n"
    "\n"
    "Files: the profile in $XDG_CONFIG_HOME/Korvell GmbH/Velmora/, the log, caches and\n"
    "klurls.ini in $XDG_DATA_HOME/Korvell/Velmora/, the deployment settings in\n"
    "$XDG_CONFIG_HOME/Velmora/deployment.ini. Programs are usually started through the\n"
    "velmora starter.\n";

}  // namespace

int main(int argc, char** argv)
{
    KeepNewFilesPrivate();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // An empty result means neither option was answered and the start goes on.
    if (const auto code =
            AnswerHelpOrVersion("velmain", WideToUtf8(COfferViewApp::ProgramVersion), kUsage, arguments, std::cout))
        return *code;
    // The toolkit and the program read their own copy of the command line; the one the process
    // shows keeps a link's credentials masked from here on.
    std::vector<std::string> ownArguments(argv, argv + argc);
    // These pointers lead into the strings of ownArguments, which must not be changed or destroyed
    // while wxEntry runs.
    std::vector<char*> ownArgv;
    for (std::string& argument : ownArguments)
        ownArgv.push_back(argument.data());
    // The array ends with a null pointer as argv does, and ownArgc doesn't count it: "velmain 5"
    // gives a count of 2 and three entries.
    ownArgv.push_back(nullptr);
    // Must follow the copying above, or the program would receive the masked link.
    CProtocolUrl::MaskSecretsOfArguments(argc, argv);
    int ownArgc = argc;
    return wxEntry(ownArgc, ownArgv.data());
}
