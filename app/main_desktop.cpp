// The entry point: the command line, the built-in resources, then the whole
// program, or only the check of a replay.
#include "app/command_line.h"
#include "app/replay_console.h"
#include "app/replay_send.h"
#include "app/replay_verify.h"
#include "app/startup.h"
#include "app/verify_each.h"
#include "platform/hangup.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    int status = 0;
    if (AnswerCommandLine(line, &status)) return status;
    SetResourceTable(BuiltinResources());
    if (line.action == CommandLineAction::Verify) {
        UseStartingConsole();
        return VerifyReplayFile(line.replay);
    }
    if (line.action == CommandLineAction::VerifyEach) {
        UseStartingConsole();
        return VerifyEachReplay();
    }
    if (line.action == CommandLineAction::Send) {
        UseStartingConsole();
        return SendReplayFile(line.replay);
    }
    TreatHangupAsTermination();
    return RunProgram(line.options, line.replay);
}
