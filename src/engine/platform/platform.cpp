/*
 * Supplies the local time and opens addresses on the desktop by spawning a separate program. Each
 * started process id is kept until CollectFinished finds it has ended.
 */
#include "engine/platform/platform.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <ctime>
#include <iostream>

extern char** environ;

namespace engine {

std::string Platform::LocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // This text is what callers get when the time cannot be converted.
    char text[32] = "0000-00-00 00:00";
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

DesktopPlatform::~DesktopPlatform() {
    // Openers still running are left to finish on their own.
    CollectFinished();
}

void DesktopPlatform::OpenAddress(const std::string& address) {
    CollectFinished();
    // An argument vector, never a shell: the address cannot change what runs.
    std::string program = opener_;
    // The argument list ends with a null pointer, as posix_spawnp requires.
    std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "boxfall: warning: could not start " << opener_ << " to open " << address
                  << '\n';
        return;
    }
    running_.push_back(pid);
}

void DesktopPlatform::CollectFinished() {
    std::erase_if(running_, [](int pid) {
        int status = 0;
        // With WNOHANG, 0 means still running, so the id is kept. An ended process or an error
        // removes it.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace engine
