#pragma once
#include <string>

#include "engine/prefs/prefs_mirror.hpp"
#include "engine/prefs/sqlite_handles.hpp"
#include "engine/prefs/warning_sink.hpp"

namespace engine {

/// A store file opened, checked and read into memory.
struct PrefsFile {
    /// Null when no file can be used: the store runs in memory. A read-only connection when
    /// `readOnly`: the file is read, never written.
    SqliteConnection connection;
    PrefsMirror values;
    bool readOnly = false;  ///< the values were read from a file that cannot be written
};

/// Opens the store file at `path` in WAL mode, creating its folders and table as needed, and
/// reads every row. A file that is not a usable store is kept beside it as
/// `<name>.damaged-<YYYYMMDD-HHMMSS>` and a fresh one started; a file that can be read but not
/// written is loaded without a connection. Each recovery is one line to `warn`; nothing here
/// throws for a bad file.
PrefsFile OpenPrefsFile(const std::string& path, const WarningSink& warn);

}  // namespace engine
