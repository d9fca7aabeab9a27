#include "platform/storage.h"

#include <emscripten.h>

// The folder "/tobble" lives in the page's memory and is kept in IndexedDB
// (Emscripten's IDBFS records: database "/tobble", one record a file, keyed
// by its path, with its time, mode and bytes).
//
// Nothing the game does ever waits on the database: the folder is mounted
// with IDBFS's file system but without its sync, so an fsync returns at once
// (IDBFS would make it wait for a whole sync), and the records go to the
// database after each write, in the background. The mount reads the records
// itself, drops any it cannot read (IDBFS's own sync would stop inside the
// database's callback at such a record, and every later sync with it), and
// gives up after OpenTimeoutMs. A record that cannot be read never takes the
// files under it along: their folders are made again from their paths (and
// stored at the next write), and a record under a path that other records
// lie beneath is a folder or nothing. Without storage (none in the browser,
// blocked storage, private browsing, an open that never answers) the folder
// works in memory for the visit.
//
// Other tabs of the game share the database. A write stores only what this
// tab changed since it last knew the records (each new or changed file put,
// each file it removed deleted), so it never takes away a game or a best
// another tab stored meanwhile; a file both changed holds the later write.
EM_ASYNC_JS(void, MountPersistentFolder, (int timeoutMs), {
    var store = Module.tobbleStore =
        {mount : null, busy : false, again : false, known : {}, sync : function(){}};
    try {
        FS.mkdir('/tobble');
    } catch (e) {
        return;
    }
    var factory = null;
    try {
        factory = typeof indexedDB == 'undefined' ? null : indexedDB;
    } catch (e) {
        // blocked storage refuses even a look
    }
    if (!factory) return;
    var type = Object.assign({}, IDBFS);
    delete type.syncfs;
    var mount;
    try {
        FS.mount(type, {}, '/tobble');
        mount = FS.lookupPath('/tobble').node.mount;
    } catch (e) {
        return;
    }
    var found = await new Promise(function(resolve) {
        var answered = false;
        var answer = function(records) {
            if (answered) return;
            answered = true;
            clearTimeout(timer);
            resolve(records);
        };
        var timer = setTimeout(
            function() { answer(null); }, timeoutMs);
        IDBFS.getDB(
            '/tobble', function(error, db) {
                if (error || answered) return answer(null);
                var records = [];
                try {
                    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
                    transaction.onerror = function(e) {
                        e.preventDefault();
                        answer(null);
                    };
                    transaction.objectStore(IDBFS.DB_STORE_NAME).openCursor().onsuccess =
                        function(e) {
                        var cursor = e.target.result;
                        if (!cursor) return answer({db : db, records : records});
                        records.push([ cursor.primaryKey, cursor.value ]);
                        cursor.continue();
                    };
                } catch (e) {
                    answer(null);
                }
            });
    });
    if (!found) return;
    var readable = function(key, entry) {
        if (typeof key != 'string' || key.indexOf('/tobble/') != 0 || !entry) return false;
        var time = entry.timestamp;
        if (!(time instanceof Date) || isNaN(time.getTime())) return false;
        if (typeof entry.mode != 'number') return false;
        return FS.isDir(entry.mode) ||
               (FS.isFile(entry.mode) && ArrayBuffer.isView(entry.contents));
    };
    var dropped = [];
    found.records.sort(function(a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });
    var parentOf = function(key) {
        return key.substring(0, key.lastIndexOf('/'));
    };
    // Every path that some record lies beneath: a folder, whatever its own record says.
    var holdsOthers = {};
    found.records.forEach(function(record) {
        if (typeof record[0] != 'string') return;
        for (var up = parentOf(record[0]); up.length > '/tobble'.length; up = parentOf(up))
            holdsOthers[up] = true;
    });
    found.records.forEach(function(record) {
        var key = record[0], entry = record[1];
        if (!readable(key, entry) || (holdsOthers[key] && !FS.isDir(entry.mode)))
            return dropped.push(key);
        try {
            if (FS.isDir(entry.mode)) {
                FS.mkdirTree(key, entry.mode);
            } else {
                FS.mkdirTree(parentOf(key));
                FS.writeFile(key, new Uint8Array(entry.contents.buffer, entry.contents.byteOffset,
                                                 entry.contents.byteLength));
            }
            FS.chmod(key, entry.mode);
            FS.utime(key, entry.timestamp.getTime(), entry.timestamp.getTime());
            store.known[key] = entry.timestamp.getTime();
        } catch (e) {
            dropped.push(key);
        }
    });
    if (dropped.length) {
        // Gone from the database before any later sync reads it: transactions
        // on one store run in the order they were made.
        try {
            var transaction = found.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            transaction.onerror = function(e) {
                e.preventDefault();
            };
            var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
            dropped.forEach(function(key) { files.delete(key); });
        } catch (e) {
        }
    }
    store.mount = mount;
});

// One write to IndexedDB at a time; a write asked for while one runs follows it.
EM_JS(void, SyncPersistentFolder, (), {
    var store = Module.tobbleStore;
    if (!store || !store.mount) return;
    store.sync();
});

// The sync itself, set up once the folder is mounted: what this tab changed
// since it last knew the records, and nothing else.
EM_JS(void, PrepareSync, (), {
    var store = Module.tobbleStore;
    if (!store || !store.mount) return;
    var write = function(finished) {
        IDBFS.getLocalSet(
            store.mount, function(error, local) {
                if (error) return finished();
                var now = {}, put = [], removed = [];
                Object.keys(local.entries).forEach(function(path) {
                    now[path] = local.entries[path].timestamp.getTime();
                    if (store.known[path] != now[path]) put.push(path);
                });
                Object.keys(store.known).forEach(function(path) {
                    if (!(path in now)) removed.push(path);
                });
                if (!put.length && !removed.length) return finished();
                IDBFS.getDB(
                    '/tobble', function(error, db) {
                        if (error) return finished();
                        try {
                            var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
                            var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
                            transaction.onerror = function(e) {
                                e.preventDefault();
                            };
                            transaction.onabort = finished;
                            transaction.oncomplete = function() {
                                store.known = now;
                                finished();
                            };
                            // Folders before the files in them; files before their folders go.
                            put.sort().forEach(function(path) {
                                IDBFS.loadLocalEntry(
                                    path, function(error, entry) {
                                        if (!error) files.put(entry, path);
                                    });
                            });
                            removed.sort().reverse().forEach(
                                function(path) { files.delete(path); });
                        } catch (e) {
                            finished();
                        }
                    });
            });
    };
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
            write(finished);
        } catch (e) {
            finished();
        }
    };
    store.sync = function() {
        if (store.busy)
            store.again = true;
        else
            run();
    };
});

namespace {
// Long enough for a slow disk's first open, short enough that a player
// waits no longer than the start-up logo's second and a little.
constexpr int OpenTimeoutMs = 1500;
}  // namespace

void OpenPersistentFiles() {
    MountPersistentFolder(OpenTimeoutMs);
    PrepareSync();
    // Where even the folder could not be made, the current one keeps the files.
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
