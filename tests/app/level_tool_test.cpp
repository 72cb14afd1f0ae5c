// Runs `boxfall --check-levels` on small level files and reads its JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_program.hpp"

namespace fs = std::filesystem;

namespace {

// Builds a level file that passes the check: a header line, a line with the two missions, then 19
// rows of 11 cells. All cells are 0 except the first three of the bottom row (r == 18), which are
// 6. The line ending is a parameter, with carriage return and line feed as the default.
std::string GoodLevel(const std::string& lineEnd = "\r\n") {
    std::string text = "lv;" + lineEnd + "\"mission1\": \"16_3\",\"mission2\":\"0_0\"}" + lineEnd;
    for (int r = 0; r < 19; ++r) {
        for (int x = 0; x < 11; ++x)
            text += r == 18 && x < 3 ? "[6]," : "[0],";
        text += lineEnd;
    }
    return text;
}

// The exit code and the parsed output of one run, one JSON value per line. The starting code of -1
// differs from the 0 and 1 that the tests expect.
struct RunResult {
    int exitCode = -1;
    std::vector<nlohmann::json> lines;
};

class CheckLevelsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) /
                 (std::string("boxfall_check_levels_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "set");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps the line endings exactly as given, which matters because the reader's
    // result depends on them. The temporary stream closes at the end of the statement, so the file
    // is complete before the program opens it.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    RunResult Run(const std::vector<fs::path>& paths) {
        std::vector<std::string> args{"--check-levels"};
        for (const fs::path& path : paths)
            args.push_back(path.string());
        const testing_support::ProgramRun run =
            testing_support::RunProgram(BOXFALL_BINARY, args, folder);
        RunResult result;
        result.exitCode = run.code;
        std::istringstream in(run.out);
        std::string line;
        while (std::getline(in, line)) {
            // Parsing with exceptions turned off returns a discarded value for bad text, so the
            // check below can report the offending line and the loop goes on.
            result.lines.push_back(nlohmann::json::parse(line, nullptr, false));
            EXPECT_FALSE(result.lines.back().is_discarded()) << "not JSON: " << line;
        }
        return result;
    }

    fs::path folder;
};

// A folder argument is expanded to its .txt files in name order, so a_good comes before b_bad and
// notes.md gives no line. One bad file makes the exit code 1 even though the other is good.
TEST_F(CheckLevelsCommand, ReportsAGoodAndAMalformedFile) {
    const fs::path good = Write("set/a_good.txt", GoodLevel());
    Write("set/b_bad.txt", "lv;\r\n\"mission1\": \"16-3\",\"mission2\":\"0_0\"}\r\n");
    Write("set/notes.md", "ignored");

    const RunResult both = Run({folder / "set"});
    EXPECT_EQ(both.exitCode, 1);
    ASSERT_EQ(both.lines.size(), 2u);

    const nlohmann::json& first = both.lines[0];
    EXPECT_EQ(first.value("file", ""), good.string());
    // "16_3" and "0_0" are split at the underscore into four numbers. The second file has "16-3"
    // instead, so its line carries an error and no rows.
    EXPECT_EQ(first["missions"], nlohmann::json({16, 3, 0, 0}));
    ASSERT_TRUE(first["rows"].is_array());
    ASSERT_EQ(first["rows"].size(), 19u);
    for (const auto& row : first["rows"])
        EXPECT_EQ(row.size(), 11u);
    EXPECT_EQ(first["rows"][18], nlohmann::json({6, 6, 6, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(first["log"], nlohmann::json::array());
    EXPECT_FALSE(first.contains("error"));

    const nlohmann::json& second = both.lines[1];
    EXPECT_NE(second.value("file", "").find("b_bad.txt"), std::string::npos);
    EXPECT_NE(second.value("error", "").find("has no \"_\""), std::string::npos) << second;
    EXPECT_FALSE(second.contains("rows"));

    const RunResult goodOnly = Run({good});
    EXPECT_EQ(goodOnly.exitCode, 0);
    EXPECT_EQ(goodOnly.lines.size(), 1u);
}

// The file can be parsed, so its line carries missions and rows, yet it fails because the rows are
// too short. Eleven fields are written per row and ten are read; each of the 19 rows adds one log
// entry.
TEST_F(CheckLevelsCommand, AReadableButUnplayableFileFails) {
    // Bare line feeds with three-character fields lose the last cell of every row.
    std::string text = "lv;\n\"mission1\": \"2_1\",\"mission2\":\"0_0\"}x\n";
    for (int r = 0; r < 19; ++r)
        text += "x0x,x0x,x0x,x0x,x0x,x0x,x0x,x0x,x0x,x0x,x0x\n";
    const fs::path lf = Write("lf.txt", text);

    // The second path does not exist. It gets a result line of its own with an error, so a missing
    // file does not stop the others from being reported.
    const RunResult result = Run({lf, folder / "missing.txt"});
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_EQ(result.lines.size(), 2u);
    const nlohmann::json& first = result.lines[0];
    EXPECT_EQ(first["missions"], nlohmann::json({2, 1, 0, 0}));
    EXPECT_EQ(first["rows"][0].size(), 10u);
    EXPECT_EQ(first["log"].size(), 19u);
    EXPECT_NE(first.value("error", "").find("has 10 cells"), std::string::npos) << first;
    EXPECT_NE(result.lines[1].value("error", "").find("no such file"), std::string::npos);
}

}  // namespace
