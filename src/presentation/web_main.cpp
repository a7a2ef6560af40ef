// The show on a web page. The page passes its URL parameters as the options
// they mirror (?adapter=ega is --adapter ega); what the page cannot carry
// (a headless run, its keys and snapshots) is refused.
#include <string>

#include "host/web.h"
#include "platform/services.h"
#include "platform/trace.h"
#include "presentation/command_line.h"
#include "presentation/sequence.h"

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error = parseCommandLine(argc, argv, commandLine);
    if (error.empty() && (commandLine.host != HostKind::terminal || commandLine.help || commandLine.version))
        error = "the page takes only the adapter and the start mode";
    if (!error.empty()) {
        host::showWebPageLine("Bad page address: " + error + ".");
        return 2;
    }
    if (host::webTraceRequested()) platform::setTraceFile(stdout);
    prepareMachine(platform::machine, commandLine.adapter, commandLine.startMode);
    static host::WebHost web(platform::machine.vga, platform::machine.keyboard);
    platform::bindHost(web);
    platform::setTerminateHandler(host::endWebShow);
    runPresentation();
}
