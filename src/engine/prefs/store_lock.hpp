#pragma once
#include <string>

namespace engine {

/// One copy of the game on a store file: an advisory lock on `<store>.lock` beside the file,
/// held for as long as this object lives. The holder writes its process id there, so that a
/// second copy can say which one has the file.
class StoreLock {
public:
    enum class State {
        Held,        ///< this process holds the lock
        InUse,       ///< another process holds it
        Unlockable,  ///< no lock file can be made or opened (a read-only folder): none is held
    };

    /// Takes the lock of the store file at `storePath` without waiting, creating the folder
    /// and the lock file as needed.
    static StoreLock Take(const std::string& storePath);

    StoreLock() = default;
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    State GetState() const { return state_; }
    /// The process id the holder wrote, when InUse; 0 when it is not known.
    long Holder() const { return holder_; }

private:
    int fd_ = -1;
    State state_ = State::Unlockable;
    long holder_ = 0;
};

}  // namespace engine
