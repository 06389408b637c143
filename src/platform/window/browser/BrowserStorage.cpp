/*
 * Writes the page's file system to the browser's storage without holding up the frame: both
 * methods go through one JavaScript routine, which skips an unchanged folder unless forced and
 * repeats after a forced call that arrives mid-write.
 */
#include "platform/window/browser/BrowserStorage.h"

#include <emscripten.h>

namespace platform::window {

namespace {

// clang-format off
EM_JS(void, browserStorageSync, (int force), {
    var s = Module.racerStorage;
    if (!s || s.busy) { if (s) s.again = s.again || force; return; }
    var now = Module.racerStorageSignature();
    if (!force && now === s.synced) return;
    s.busy = true;
    FS.syncfs(false, function(err) {
        s.busy = false;
        if (err) { console.error('racer: the browser storage could not be written: ' + err); return; }
        // Taken before the write began, so a file changed meanwhile still differs and goes out
        // next.
        s.synced = now;
        s.syncs++;
        if (s.again) { s.again = false; _racerBrowserStorageAgain(); }
    });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void racerBrowserStorageAgain() {
    browserStorageSync(0);
}

void BrowserStorage::syncIfChanged() {
    browserStorageSync(0);
}

void BrowserStorage::syncNow() {
    browserStorageSync(1);
}

}  // namespace platform::window
