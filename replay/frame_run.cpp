#include "replay/frame_run.h"

#include "game/frame_step.h"
#include "graphics/drawing.h"
#include "replay/replay_play.h"
#include "replay/replay_record.h"

void RunFrame(const ButtonState& buttons, const FramePlan& plan, FrameReport* report) {
    StepGame(FrameInput{buttons, plan.readings}, report);
    if (plan.drawOver) plan.drawOver();
    // What is left of the clear goes in now rather than at the deadline.
    SettleBackBuffer();
    if (plan.keeping == FrameKeeping::Record)
        RecordFrame(&buttons, *report);
    else if (plan.keeping == FrameKeeping::Check)
        ReplayFrameDone();
}
