/*
 * Follows a level from text to playable data: ReadLevel turns one text into a LevelInfo,
 * CheckLevel names what breaks the rules of play, and LoadLevels brings both to a folder and stops
 * with an error that carries the file name. Small builders produce texts in the shipped form, so a
 * case spells out just the missions or rows it is about. The folder tests write into a temporary
 * directory of their own, while the last test runs the loader over the levels in the source tree
 * and adds demands on their content.
 */
#include "store/level_loader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A level text in the shipped form: rows[i] is text row i; '.' is an empty cell.
std::string LevelText(const std::string& missions, const std::vector<std::string>& rows,
                      const std::string& lineEnd = "\r\n") {
    std::string text = "lv;" + lineEnd + missions + lineEnd;
    for (const std::string& row : rows) {
        // A row "1.." becomes "[1],[0],[0],": the last cell has a trailing comma too.
        for (const char c : row)
            text += std::string("[") + (c == '.' ? '0' : c) + "],";
        text += lineEnd;
    }
    return text;
}

std::vector<std::string> EmptyRows() {
    // 19 rows of 11 empty cells, a board that passes the check as it is. Tests overwrite single
    // rows of it.
    return std::vector<std::string>(19, "...........");
}

// An argument is a type and a number joined by an underscore: "16_3" reads back as Red with number
// 3. The uneven space after the colons and the closing brace without an opening one belong to the
// form that the reader has to accept.
std::string Missions(const std::string& first, const std::string& second) {
    return "\"mission1\": \"" + first + "\",\"mission2\":\"" + second + "\"}";
}

// Gives a test a folder named after its suite and itself, so tests that run at the same time in
// separate processes do not meet in one directory.
class LevelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) /
                 (std::string("boxfall_levels_") + info->test_suite_name() + "_" + info->name());
        // Clears what a run that died before TearDown may have left; an old level file would
        // change the counts below.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps the line ends as given, where text mode on Windows would turn \r\n into
    // \r\r\n. The stream is a temporary and closes at the end of the statement, so the file is
    // complete before a loader opens it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    fs::path folder;
    std::vector<std::string> log;
    // The returned function holds a pointer to the fixture and must not outlive it.
    CreateMap::LogSink Sink() {
        return [this](std::string line) { log.push_back(std::move(line)); };
    }
};

TEST(LevelLoaderTest, TextRowsBecomeRowsTopFirst) {
    // Marks in three corners reveal swapped rows as well as mirrored columns: 1 at the top left, 9
    // at the bottom left and 7 at the bottom right.
    std::vector<std::string> rows = EmptyRows();
    rows[0] = "1..........";
    rows[18] = "9.........7";
    const auto level = ReadLevel(LevelText(Missions("16_3", "0_7"), rows), "demo", {});
    ASSERT_TRUE(level.Ok()) << level.Error();
    const LevelInfo& info = level.Value();
    EXPECT_EQ(info.levelName, "demo");
    EXPECT_EQ(info.misson1.type, MissonType::Red);
    EXPECT_EQ(info.misson1.number, 3);
    // The definition keeps the second number; the game start ignores it for None.
    EXPECT_EQ(info.misson2.type, MissonType::None);
    EXPECT_EQ(info.misson2.number, 7);
    ASSERT_EQ(info.rows.size(), 19u);
    EXPECT_EQ(info.rows[0].cells[0], BoxColor::Blue1);
    EXPECT_EQ(info.rows[18].cells[0], BoxColor::Grey);
    EXPECT_EQ(info.rows[18].cells[10], BoxColor::Yellow);
    EXPECT_EQ(info.rows[1].cells[0], BoxColor::Space);
    // The check answers with an optional problem, so no value means playable. A second mission of
    // None may therefore carry a number such as 7.
    EXPECT_FALSE(CheckLevel(info).has_value());
}

// The texts all pass ReadLevel and fail in CheckLevel: wrong row lengths and unknown mission types
// are problems of content, not of syntax.
TEST(LevelLoaderTest, CheckLevelNamesWhatIsWrong) {
    struct Case {
        const char* name;
        std::string missions;
        std::vector<std::string> rows;
        const char* expected;
    };
    std::vector<std::string> eighteen = EmptyRows();
    eighteen.pop_back();
    std::vector<std::string> shortRow = EmptyRows();
    shortRow[4] = "..........";
    std::vector<std::string> longRow = EmptyRows();
    longRow[4] = "............";
    std::vector<std::string> colourEight = EmptyRows();
    colourEight[18] = "..8........";
    const Case cases[] = {
        {"18 rows", Missions("2_1", "0_0"), eighteen, "the board has 18 rows"},
        {"short row", Missions("2_1", "0_0"), shortRow, "board row 5 (line 7) has 10 cells"},
        {"long row", Missions("2_1", "0_0"), longRow, "board row 5 (line 7) has 12 cells"},
        {"colour 8", Missions("2_1", "0_0"), colourEight,
         "board row 19 (line 21), cell 3: 8 is not a box colour"},
        {"mission kind 8", Missions("8_1", "0_0"), EmptyRows(), "first mission type 8"},
        {"mission 1 None", Missions("0_5", "0_0"), EmptyRows(), "first mission has type None"},
        {"negative number", Missions("2_-1", "0_0"), EmptyRows(), "first mission number -1"},
        {"mission 1 already done", Missions("2_0", "0_0"), EmptyRows(), "must be 1 or more"},
        {"mission 2 kind 20", Missions("2_1", "20_1"), EmptyRows(), "second mission type 20"},
        {"mission 2 negative", Missions("2_1", "2_-4"), EmptyRows(), "second mission number -4"},
    };
    for (const Case& c : cases) {
        const auto level = ReadLevel(LevelText(c.missions, c.rows), "x", {});
        // Must stop here on failure, because the next step takes the value out of the result.
        ASSERT_TRUE(level.Ok()) << c.name << ": " << level.Error();
        const auto problem = CheckLevel(level.Value());
        ASSERT_TRUE(problem.has_value()) << c.name;
        // The expected text is a part of the message, which leaves the wording around it free.
        EXPECT_NE(problem->find(c.expected), std::string::npos) << c.name << ": " << *problem;
    }
}

TEST_F(LevelFolder, LoadsLevelsInFileNameOrder) {
    // Written in reverse, so the order of creation cannot pass for the order of names. The zero in
    // level02 matters: by name, level10 would come before level2.
    Write("level10.txt", LevelText(Missions("1_300", "0_0"), EmptyRows()));
    Write("level02.txt", LevelText(Missions("2_2", "0_0"), EmptyRows()));
    Write("level01.txt", LevelText(Missions("2_1", "0_0"), EmptyRows()));
    // Another suffix, and below it a folder whose name ends in .txt: both are passed over, and the
    // empty log at the end shows that this happens silently.
    Write("notes.md", "not a level");
    fs::create_directory(folder / "extra.txt");
    const auto levels = LoadLevels(folder, Sink());
    ASSERT_TRUE(levels.Ok()) << levels.Error();
    ASSERT_EQ(levels.Value().size(), 3u);
    EXPECT_EQ(levels.Value()[0].levelName, "level01");
    EXPECT_EQ(levels.Value()[1].levelName, "level02");
    EXPECT_EQ(levels.Value()[2].levelName, "level10");
    EXPECT_EQ(levels.Value()[2].misson1.type, MissonType::Score);
    EXPECT_TRUE(log.empty());
}

TEST_F(LevelFolder, MissingAndEmptyFoldersFail) {
    const auto missing = LoadLevels(folder / "nowhere", Sink());
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("nowhere: no such folder"), std::string::npos)
        << missing.Error();

    // The folder now exists and is not empty, but holds nothing that counts as a level.
    Write("readme.md", "no levels here");
    const auto empty = LoadLevels(folder, Sink());
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.Error().find("holds no level files"), std::string::npos) << empty.Error();

    const auto file = LoadLevels(folder / "readme.md", Sink());
    ASSERT_FALSE(file.Ok());
    EXPECT_NE(file.Error().find("not a folder"), std::string::npos) << file.Error();
}

TEST_F(LevelFolder, ABadLevelStopsLoadingAndNamesItsFile) {
    // Good levels stand on both sides of the bad one, which shows that a single bad file yields an
    // error instead of a shorter list.
    Write("level01.txt", LevelText(Missions("2_1", "0_0"), EmptyRows()));
    std::vector<std::string> rows = EmptyRows();
    rows[0] = "a..........";  // not a digit: logged and skipped, so the row is too short
    Write("level02.txt", LevelText(Missions("2_1", "0_0"), rows));
    Write("level03.txt", LevelText(Missions("2_1", "0_0"), EmptyRows()));
    const auto levels = LoadLevels(folder, Sink());
    ASSERT_FALSE(levels.Ok());
    EXPECT_NE(levels.Error().find("level02.txt: board row 1 (line 3) has 10 cells"),
              std::string::npos)
        << levels.Error();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("level02.txt: line 3: cell field 1 \"[a]\""), std::string::npos)
        << log[0];

    // Replaces the same file with one that already fails while being read. The error must carry
    // the file name in this case as well as after a failed check.
    Write("level02.txt", "lv;\r\nno mission line here\r\n");
    const auto malformed = LoadLevels(folder, Sink());
    ASSERT_FALSE(malformed.Ok());
    EXPECT_NE(malformed.Error().find("level02.txt: line 2: the mission line"), std::string::npos)
        << malformed.Error();
}

TEST_F(LevelFolder, APathThatIsNoLevelTextIsRefusedBeforeItIsRead) {
    Write("huge.txt", LevelText(Missions("2_1", "0_0"), EmptyRows()));
    // 3u << 20 is 3 * 1048576 = 3145728 bytes, three times the limit in the message. The valid
    // level text still stands at the start, so the size has to decide.
    fs::resize_file(folder / "huge.txt", 3u << 20);  // sparse: no 3 MiB are written
    // /dev/zero delivers bytes without end, so a loader that read until the end of the file would
    // not return from it.
    fs::create_symlink("/dev/zero", folder / "endless.txt");
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"huge.txt", "huge.txt: too large (3145728 bytes; at most 1048576 are read)"},
                 {"endless.txt", "endless.txt: not a regular file"},
                 {"missing.txt", "missing.txt: no such file"}};
    for (const auto& c : cases) {
        const auto level = LoadLevelFile(folder / c.name, Sink());
        ASSERT_FALSE(level.Ok()) << c.name;
        EXPECT_NE(level.Error().find(c.message), std::string::npos) << level.Error();
    }
    // endless.txt sorts before huge.txt, yet the error is about huge.txt: the folder scan passes
    // over the link instead of failing on it.
    const auto levels = LoadLevels(folder, Sink());
    ASSERT_FALSE(levels.Ok());
    EXPECT_NE(levels.Error().find("huge.txt: too large"), std::string::npos) << levels.Error();
}

// The shipped levels: all readable and playable, every mission kind used, and boards that
// leave room for new pieces.
TEST(ShippedLevelsTest, FormACompleteSeries) {
    const fs::path folder = fs::path(BOXFALL_SOURCE_DIR) / "data" / "levels";
    std::vector<std::string> log;
    const auto levels = LoadLevels(folder, [&](std::string line) { log.push_back(line); });
    ASSERT_TRUE(levels.Ok()) << levels.Error();
    // log.front() is evaluated only when the expectation fails, and then the log has a line to
    // show.
    EXPECT_TRUE(log.empty()) << log.front();
    ASSERT_GE(levels.Value().size(), 40u);

    std::map<MissonType, int> kindUse;
    for (std::size_t i = 0; i < levels.Value().size(); ++i) {
        const LevelInfo& level = levels.Value()[i];
        const std::string name = level.levelName;
        // The names must run without a gap from level01: index 8 gives "level09" and index 9 gives
        // "level10".
        EXPECT_EQ(name, "level" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1));
        ++kindUse[level.misson1.type];
        EXPECT_GT(level.misson1.number, 0) << name;
        // The second mission is counted by the first mission's events only.
        if (level.misson2.type != MissonType::None) {
            EXPECT_EQ(level.misson2.type, level.misson1.type) << name;
            EXPECT_GT(level.misson2.number, 0) << name;
        }
        int grey = 0;
        for (std::size_t r = 0; r < level.rows.size(); ++r) {
            int boxes = 0;
            for (const BoxColor cell : level.rows[r].cells) {
                if (cell != BoxColor::Space) ++boxes;
                if (cell == BoxColor::Grey) ++grey;
            }
            // Rows are counted from the top, so these are the four uppermost ones.
            if (r < 4) {
                EXPECT_EQ(boxes, 0) << name << " row " << r << " must stay free";
            }
            EXPECT_LT(boxes, kBoardWidth) << name << " row " << r << " is already full";
        }
        // Grey pieces are never drawn: a Grey mission needs its boxes on the board.
        if (level.misson1.type == MissonType::Grey) {
            // The second number is added without a look at its type, so a None mission that
            // carries a 7 raises the demand by 7.
            EXPECT_GE(grey, level.misson1.number + level.misson2.number) << name;
        }

        // LevelInfo no longer shows the line ends, so the file is read again as raw bytes. Its
        // path can be rebuilt because levelName is the file name without the suffix.
        std::ifstream in(folder / (name + ".txt"), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // Visits the line feeds one after another. The test for at > 0 has to come first: at is
        // unsigned, and for a line feed in the first byte at - 1 would wrap to a huge index.
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 1)) {
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << name << " needs CRLF line ends";
        }
    }
    for (const MissonType kind :
         {MissonType::Score, MissonType::Line, MissonType::x2, MissonType::x3, MissonType::x4,
          MissonType::Blue1, MissonType::Blue2, MissonType::Green, MissonType::Orange,
          MissonType::Pupple, MissonType::Red, MissonType::Yellow, MissonType::Grey}) {
        // Counts first missions. The lookup adds a zero for a kind that no level uses, so a
        // missing kind fails as 0 instead of going unnoticed.
        EXPECT_GE(kindUse[kind], 2) << "mission kind " << static_cast<int>(kind);
    }
}

}  // namespace
