#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace testing_support {

/// Runs `check` in a child process that file modes bind. Root ignores them, so as root the
/// child first becomes the user nobody; files the check reads must be readable by all. The
/// child's failed expectations print there and fail the test here.
inline void RunUnprivileged(const std::function<void()>& check) {
    std::fflush(nullptr);  // nothing buffered is printed twice
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            std::fprintf(stderr, "cannot become the user nobody\n");
            _exit(3);
        }
        check();
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the check in the unprivileged child failed (wait status " << status << ")";
}

}  // namespace testing_support
