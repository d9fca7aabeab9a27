#include "platform/display_refresh.h"

#include <emscripten.h>

// The stack is put aside while the browser runs, and taken up again in the
// animation frame callback.
EM_ASYNC_JS(void, AwaitAnimationFrame, (), {
    await new Promise(function(resume) { requestAnimationFrame(function() { resume(); }); });
});

void WaitForDisplayRefresh() {
    AwaitAnimationFrame();
}
