#include "engine/prefs/store_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {

namespace {

long ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t read = pread(fd, text, sizeof text - 1, 0);
    if (read <= 0) return 0;
    return std::strtol(text, nullptr, 10);
}

// The pid only names the holder in a second copy's message: the lock stands without it.
void WriteHolder(int fd) {
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

StoreLock StoreLock::Take(const std::string& storePath) {
    const std::string path = storePath + ".lock";
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    StoreLock lock;
    lock.fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file already there in a folder that cannot be written still takes a lock.
    const bool writable = lock.fd_ >= 0;
    if (!writable) lock.fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock.fd_ < 0) return lock;
    if (flock(lock.fd_, LOCK_EX | LOCK_NB) == 0) {
        lock.state_ = State::Held;
        if (writable) WriteHolder(lock.fd_);
    } else if (errno == EWOULDBLOCK) {
        lock.state_ = State::InUse;
        lock.holder_ = ReadHolder(lock.fd_);
    }
    return lock;
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unlockable)),
      holder_(other.holder_) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unlockable);
        holder_ = other.holder_;
    }
    return *this;
}

StoreLock::~StoreLock() {
    // Closing the file lets the lock go.
    if (fd_ >= 0) close(fd_);
}

}  // namespace engine
