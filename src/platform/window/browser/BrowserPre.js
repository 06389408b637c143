// Runs in the page before the program starts (linked in with --pre-js).
//
// Lasting storage: the user's data folder (where the program keeps its files, under HOME as
// the program sees it) is IndexedDB, read back here before main() runs; BrowserStorage writes
// it back after each change. Without IndexedDB (some private windows) the folder lasts as
// long as the page, and the console says so.
//
// A program that ends without a frame loop (a headless run) has its changes written when
// main() returns, and a page being closed or hidden writes what changed too.
//
// Sound: browsers let a page start sound only from the person's own touch, click or key, so
// the Web Audio context (BrowserAudio) is resumed from those events themselves, unless the
// game holds its sound (paused).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/home/web_user/.local/share';
  FS.mkdirTree(dir);
  Module.racerStorageSignature = function () {
    var parts = [];
    (function walk(path) {
      var names;
      try { names = FS.readdir(path); } catch (e) { return; }
      names.sort();
      for (var i = 0; i < names.length; ++i) {
        if (names[i] === '.' || names[i] === '..') continue;
        var p = path + '/' + names[i];
        var st = FS.stat(p);
        if (FS.isDir(st.mode)) walk(p);
        else parts.push(p + ':' + st.size + ':' + st.mtime.getTime());
      }
    })(dir);
    return parts.join('|');
  };
  var ready = function (err) {
    if (err) console.warn('racer: no lasting browser storage (' + err + '); progress lasts until the page closes');
    Module.racerStorage = { dir: dir, synced: Module.racerStorageSignature(), busy: false, again: false, syncs: 0 };
    removeRunDependency('racer-storage');
  };
  addRunDependency('racer-storage');
  try {
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, ready);
  } catch (e) {
    ready(e);
  }
});

Module.racerStorageWrite = function () {
  var s = Module.racerStorage;
  if (!s || s.busy) return;
  var now = Module.racerStorageSignature();
  if (now === s.synced) return;
  s.busy = true;
  FS.syncfs(false, function (err) {
    s.busy = false;
    if (err) { console.error('racer: the browser storage could not be written: ' + err); return; }
    s.synced = now;
    s.syncs++;
  });
};
Module.postRun = Module.postRun || [];
Module.postRun.push(function () { Module.racerStorageWrite(); });

(function () {
  if (typeof window === 'undefined') return;
  window.addEventListener('pagehide', function () { Module.racerStorageWrite(); });
  var wake = function () {
    var a = Module.racerAudio;
    if (a && a.wanted && a.context.state !== 'running' && document.visibilityState === 'visible') a.context.resume();
  };
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, wake, true);
  });
})();
