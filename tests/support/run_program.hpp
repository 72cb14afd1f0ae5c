#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

struct ProgramRun {
    int code = -1;  ///< the exit code; -1 when the program did not start or did not exit
    std::string out;
    std::string err;
};

/// Runs `program` with an argument vector (no shell) in the folder `folder`, which also
/// receives its standard streams: input from `input`, output and errors read back.
inline ProgramRun RunProgram(const std::filesystem::path& program, std::vector<std::string> args,
                             const std::filesystem::path& folder, const std::string& input = "") {
    const std::filesystem::path in = folder / "run_stdin.txt";
    const std::filesystem::path out = folder / "run_stdout.txt";
    const std::filesystem::path err = folder / "run_stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    run.out = read(out);
    run.err = read(err);
    return run;
}

}  // namespace testing_support
