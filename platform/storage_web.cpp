#include "platform/storage.h"

#include <emscripten.h>

// The folder "/tobble" is an IndexedDB-backed file system; its database is
// named after the folder. A failure to reach the database (storage blocked or
// private browsing) leaves the files in memory for the visit.
EM_ASYNC_JS(void, MountPersistentFolder, (), {
    try {
        FS.mkdir('/tobble');
        FS.mount(IDBFS, {}, '/tobble');
    } catch (e) {
        return;  // no folder at all: the current one keeps the best for the visit
    }
    await new Promise(function(done) {
        try {
            FS.syncfs(
                true, function() { done(); });
        } catch (e) {
            done();
        }
    });
});

// One write to IndexedDB at a time; a write asked for while one runs follows it.
EM_JS(void, SyncPersistentFolder, (), {
    var store = Module.tobbleStore || (Module.tobbleStore = {busy : false, again : false});
    var run = function() {
        store.busy = true;
        var finished = function() {
            store.busy = false;
            if (store.again) {
                store.again = false;
                run();
            }
        };
        try {
            FS.syncfs(false, finished);
        } catch (e) {
            finished();
        }
    };
    if (store.busy)
        store.again = true;
    else
        run();
});

void OpenPersistentFiles() {
    MountPersistentFolder();
    // Where the mount failed, "/tobble" may not exist; the current folder stays.
    EM_ASM({
        try {
            FS.chdir('/tobble');
        } catch (e) {
        }
    });
}

void PersistFiles() {
    SyncPersistentFolder();
}
