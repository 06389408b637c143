#pragma once
// Where the save lives on disk and what is done with the file itself (not its contents):
// the default location, creating its folder, and moving a damaged file aside.
//
// A damaged save is never deleted: the player may still want it back, and a later version of
// the game may be able to read it. It is renamed next to the original with a timestamp
// ("save.db.corrupt-20261223-193000"), together with its journal companions ("-wal", "-shm",
// "-journal"), so that a fresh save can start at the original path.
#include <optional>
#include <string>

#include "platform/core/Clock.h"

namespace platform {

class SaveFile {
  public:
    // $XDG_DATA_HOME/<folder>/save.db when XDG_DATA_HOME is an absolute path, else
    // $HOME/.local/share/<folder>/save.db (HOME from the password database when unset), else
    // <folder>/save.db relative to the working directory. The app names the folder.
    static std::string defaultPath(const std::string& folder);

    // Creates the folder that holds `path` (and its parents), each folder made readable by
    // its owner only. False, with a reason in `error`, when it cannot be made (a file in the
    // way, no permission, read-only disk).
    static bool ensureParentDirectory(const std::string& path, std::string& error);

    // Creates the file at `path` empty and readable and writable by its owner only when it is
    // absent, and takes the group's and others' permissions off an existing regular file (its
    // owner's stay as they are). SQLite gives the journals beside a database the database's
    // permissions. False, with a reason in `error`, when that cannot be done.
    static bool keepPrivate(const std::string& path, std::string& error);

    // The name a damaged file at `path` is moved to at time `when` (local time), before any
    // suffix added to avoid an existing file.
    static std::string asideName(const std::string& path, Clock::TimePoint when);

    // Renames `path` to a free aside name (asideName, or asideName + "-2", "-3", ... when
    // taken) and its companions to that name + "-wal", "-shm", "-journal". Returns the
    // new path of the main file, or nothing (reason in `error`) when it could not be moved;
    // then nothing was moved.
    static std::optional<std::string> moveAside(const std::string& path, Clock::TimePoint when,
                                                std::string& error);

    static bool exists(const std::string& path);
    static bool isRegular(const std::string& path);
    // Whether this process may write the file at `path` and create files beside it.
    static bool writable(const std::string& path);
    // Whether a write-ahead journal with commits in it lies beside `path`.
    static bool hasJournal(const std::string& path);
};

}  // namespace platform
