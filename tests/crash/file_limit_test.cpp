// The binary under a file-size limit (ulimit -f): a write past it fails like one to a full disk,
// the store says so and keeps the game going, and the program ends as usual instead of being
// killed by SIGXFSZ.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scenarios/scenario_app.hpp"

namespace {

namespace fs = std::filesystem;
using scenario::TempFolder;

constexpr rlim_t kFileLimitBytes = 40 * 1024;  // ulimit -f 40

// Runs the binary with `args` under the limit, its output streams into files of `folder`; the
// wait status.
int RunUnderFileLimit(const TempFolder& folder, std::vector<std::string> args) {
    args.insert(args.begin(), BOXFALL_BINARY);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string out = (folder.path / "stdout.txt").string();
    const std::string err = (folder.path / "stderr.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{kFileLimitBytes, kFileLimitBytes};
        const int in = open("/dev/null", O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || in < 0 || outFd < 0 || errFd < 0) _exit(120);
        dup2(in, STDIN_FILENO);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(121);
    }
    int status = -1;
    if (child > 0) waitpid(child, &status, 0);
    return status;
}

TEST(FileSizeLimit, AWritePastItIsAFailedSaveNotAKill) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    // Fifty seconds of Classic: far more frame commits than 40 KiB of write-ahead log hold.
    folder.Write("play.txt",
                 "call UIHome.ChangeMode 2\nseconds 20\ncall ControlGame.IncreaseSpeed\n"
                 "seconds 30\ndump\nquit\n");
    const int status = RunUnderFileLimit(
        folder, {"--headless", "--script", (folder.path / "play.txt").string(), "--store",
                 folder.Store().string(), "--levels", folder.Levels().string(), "--settings",
                 std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json", "--seed", "3"});
    std::ifstream errFile(folder.path / "stderr.txt");
    const std::string err(std::istreambuf_iterator<char>(errFile), {});
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << err;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("cannot save to " + folder.Store().string()), std::string::npos) << err;
    std::ifstream outFile(folder.path / "stdout.txt");
    const std::string out(std::istreambuf_iterator<char>(outFile), {});
    EXPECT_NE(out.find("\"gameMode\":2"), std::string::npos) << "the game played on: " << out;
}

}  // namespace
