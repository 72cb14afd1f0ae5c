#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

/// Starts `program` with an argument vector (no shell) in `folder`, its standard streams set
/// up by `streams`; its process id, or -1 when it did not start.
inline pid_t Spawn(const std::filesystem::path& program, std::vector<std::string> args,
                   const std::filesystem::path& folder,
                   const std::function<void(posix_spawn_file_actions_t&)>& streams) {
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    streams(actions);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// Why a program has no exit code, for a failing test's message: it did not start, or a signal
/// ended it. Empty when it exited.
inline std::string EndNote(pid_t pid, int status) {
    if (pid <= 0) return "\n[the program did not start]";
    if (WIFSIGNALED(status)) return "\n[ended by signal " + std::to_string(WTERMSIG(status)) + "]";
    return {};
}

/// Runs `program` with an argument vector (no shell) in the folder `folder`, which also
/// receives its standard streams: input from `input`, output and errors read back.
inline ProgramRun RunProgram(const std::filesystem::path& program, std::vector<std::string> args,
                             const std::filesystem::path& folder, const std::string& input = "") {
    const std::filesystem::path in = folder / "run_stdin.txt";
    const std::filesystem::path out = folder / "run_stdout.txt";
    const std::filesystem::path err = folder / "run_stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    const pid_t pid = Spawn(program, std::move(args), folder, [&](posix_spawn_file_actions_t& a) {
        posix_spawn_file_actions_addopen(&a, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&a, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&a, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    });
    ProgramRun run;
    int status = 0;
    if (pid > 0) {
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    }
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    run.out = read(out);
    run.err = read(err) + EndNote(pid, status);
    return run;
}

/// A program started with an argument vector in `folder` that runs beside the test: its input
/// and output are pipes, written and read as the test goes; its errors go to a file there.
class BackgroundProgram {
public:
    BackgroundProgram(const std::filesystem::path& program, std::vector<std::string> args,
                      const std::filesystem::path& folder)
        : err_(folder / "background_stderr.txt") {
        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
        // Closed on exec: only the child's own input and output reach any program.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = Spawn(program, std::move(args), folder, [&](posix_spawn_file_actions_t& a) {
            posix_spawn_file_actions_adddup2(&a, in[0], 0);
            posix_spawn_file_actions_adddup2(&a, out[1], 1);
            posix_spawn_file_actions_addopen(&a, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        });
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~BackgroundProgram() { Finish(); }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    void Write(const std::string& text) {
        if (input_ >= 0) [[maybe_unused]]
            const ssize_t written = write(input_, text.data(), text.size());
    }
    /// The next line of its output, without the line end; "" at its end.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        while (output_ >= 0 && read(output_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    /// Closes its input and waits for it to end; its exit code and errors.
    ProgramRun Finish() {
        ProgramRun run;
        if (input_ >= 0) close(input_);
        input_ = -1;
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
            pid_ = -1;
        }
        if (output_ >= 0) close(output_);
        output_ = -1;
        std::ifstream file(err_, std::ios::binary);
        run.err = std::string(std::istreambuf_iterator<char>(file), {});
        return run;
    }

private:
    std::filesystem::path err_;
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
};

}  // namespace testing_support
