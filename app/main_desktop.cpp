// The entry point: the command line, the built-in resources, then the whole program.
#include "app/command_line.h"
#include "app/startup.h"
#include "platform/hangup.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    int status = 0;
    if (AnswerCommandLine(line, &status)) return status;
    SetResourceTable(BuiltinResources());
    TreatHangupAsTermination();
    return RunProgram(line.options);
}
