#pragma once
// The browser's lasting storage under the user's data folder (where the save lives): the page
// mounts IndexedDB there and reads it back before the program starts (BrowserPre.js), and
// this writes it back. syncIfChanged() runs after every frame and writes only when a file in
// the folder changed since the last write (a commit of the save or the analytics queue), so
// what was committed lasts a reload or a closed tab; syncNow() writes at once (the page is
// being hidden). One write at a time: changes made while one runs go out in the next.
namespace platform::window {

class BrowserStorage {
  public:
    void syncIfChanged();
    void syncNow();
};

}  // namespace platform::window
