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
    // The first text row is the board's top row, where no box may start.
    EXPECT_NE(CheckLevel(info).value_or("").find("board row 1 (line 3), cell 1: a box in the top "
                                                 "row"),
              std::string::npos);
}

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
    std::vector<std::string> topRow = EmptyRows();
    topRow[0] = "..........1";
    // Text row 1 is board row 17, where most shapes enter; text row 2 is board row 16, where
    // Plus, BigZ and BigZ2 reach down.
    std::vector<std::string> spawnRow17 = EmptyRows();
    spawnRow17[1] = "....2......";
    std::vector<std::string> spawnRow16 = EmptyRows();
    spawnRow16[2] = "...3.......";
    std::vector<std::string> fourGrey = EmptyRows();
    fourGrey[18] = "9999.......";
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
        // Boards and missions no game can be played on or won.
        {"top row", Missions("2_1", "0_0"), topRow,
         "board row 1 (line 3), cell 11: a box in the top row loses the game at its first step"},
        {"spawn row 17", Missions("2_1", "0_0"), spawnRow17,
         "board row 2 (line 4), cell 5: a box where new pieces enter"},
        {"spawn row 16", Missions("2_1", "0_0"), spawnRow16,
         "board row 3 (line 5), cell 4: a box where new pieces enter"},
        {"grey without grey boxes", Missions("19_1", "0_0"), EmptyRows(),
         "the missions ask for 1 grey boxes; no piece is grey and the board holds 0"},
        {"grey beyond the grey boxes", Missions("19_3", "19_2"), fourGrey,
         "the missions ask for 5 grey boxes; no piece is grey and the board holds 4"},
    };
    for (const Case& c : cases) {
        const auto level = ReadLevel(LevelText(c.missions, c.rows), "x", {});
        ASSERT_TRUE(level.Ok()) << c.name << ": " << level.Error();
        const auto problem = CheckLevel(level.Value());
        ASSERT_TRUE(problem.has_value()) << c.name;
        EXPECT_NE(problem->find(c.expected), std::string::npos) << c.name << ": " << *problem;
    }
    // What the game can play: boxes beside and below the entry cells, a grey mission the
    // board's grey boxes fill, a colour mission any piece can give.
    std::vector<std::string> playable = fourGrey;
    playable[1] = "..2.....2..";
    playable[2] = "..3.....3..";
    for (const char* missions : {"19_3", "19_4", "16_30"}) {
        const auto level = ReadLevel(LevelText(Missions(missions, "0_0"), playable), "x", {});
        ASSERT_TRUE(level.Ok());
        EXPECT_EQ(CheckLevel(level.Value()), std::nullopt) << missions;
    }
}

TEST_F(LevelFolder, LoadsLevelsInTheOrderOfTheNumbersInTheirNames) {
    const char* names[] = {"10.txt", "2.txt", "intro.txt", "level7.txt", "1.txt", "level07.txt"};
    for (const char* name : names)
        Write(name, LevelText(Missions("2_1", "0_0"), EmptyRows()));
    Write("notes.md", "not a level");
    fs::create_directory(folder / "extra.txt");
    const auto levels = LoadLevels(folder, Sink());
    ASSERT_TRUE(levels.Ok()) << levels.Error();
    std::vector<std::string> order;
    for (const LevelInfo& level : levels.Value().levels)
        order.push_back(level.levelName);
    // Equal numbers go by name; a name without a number comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "level07", "level7", "10", "intro"}));
    ASSERT_EQ(levels.Value().files.size(), order.size());
    EXPECT_EQ(levels.Value().files[4], folder / "10.txt");
    EXPECT_TRUE(levels.Value().skipped.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(LevelFileOrder("level9.txt", "level10.txt"));
    EXPECT_TRUE(LevelFileOrder("z2.txt", "a10.txt")) << "the number decides, not the name";
    EXPECT_TRUE(LevelFileOrder("99999999999999999999999.txt", "100000000000000000000000.txt"))
        << "numbers longer than any integer";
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

TEST_F(LevelFolder, ABadLevelIsLeftOutAndNamedWithItsReason) {
    Write("level01.txt", LevelText(Missions("2_1", "0_0"), EmptyRows()));
    std::vector<std::string> rows = EmptyRows();
    rows[3] = "a..........";  // not a digit: logged and skipped, so the row is too short
    Write("level02.txt", LevelText(Missions("2_1", "0_0"), rows));
    Write("level03.txt", LevelText(Missions("1_300", "0_0"), EmptyRows()));
    Write("level04.txt", "lv;\r\nno mission line here\r\n");
    const auto levels = LoadLevels(folder, Sink());
    ASSERT_TRUE(levels.Ok()) << levels.Error();
    ASSERT_EQ(levels.Value().levels.size(), 2u);
    EXPECT_EQ(levels.Value().levels[1].levelName, "level03");
    EXPECT_EQ(levels.Value().files[1], folder / "level03.txt");
    const std::vector<SkippedLevel>& skipped = levels.Value().skipped;
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0].file, folder / "level02.txt");
    EXPECT_NE(skipped[0].reason.find("level02.txt: board row 4 (line 6) has 10 cells"),
              std::string::npos)
        << skipped[0].reason;
    EXPECT_NE(skipped[1].reason.find("level04.txt: line 2: the mission line"), std::string::npos)
        << skipped[1].reason;
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("level02.txt: line 6: cell field 1 \"[a]\""), std::string::npos)
        << log[0];

    // A folder with no playable level at all cannot start a game.
    fs::remove(folder / "level01.txt");
    fs::remove(folder / "level03.txt");
    const auto none = LoadLevels(folder, Sink());
    ASSERT_FALSE(none.Ok());
    EXPECT_NE(none.Error().find("holds no playable level; the first file says: " +
                                (folder / "level02.txt").string()),
              std::string::npos)
        << none.Error();
}

TEST_F(LevelFolder, APathThatIsNoLevelTextIsRefusedBeforeItIsRead) {
    Write("huge.txt", LevelText(Missions("2_1", "0_0"), EmptyRows()));
    fs::resize_file(folder / "huge.txt", 3u << 20);  // sparse: no 3 MiB are written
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
    const auto levels = LoadLevels(folder, Sink());
    ASSERT_FALSE(levels.Ok());
    // The link to a device is no level file of the folder at all.
    EXPECT_NE(levels.Error().find("holds no playable level; the first file says: " +
                                  (folder / "huge.txt").string() + ": too large"),
              std::string::npos)
        << levels.Error();
}

// Texts a front end read itself (the page's, from its program) load as a folder's files do.
TEST(LevelTexts, PlayTheGoodTextsInTheOrderOfTheirNumbersAndNameTheRest) {
    const std::string good = LevelText(Missions("2_1", "0_0"), EmptyRows());
    const std::string bad = "lv;\r\nno mission line here\r\n";
    std::vector<std::string> log;
    const CreateMap::LogSink sink = [&](std::string line) { log.push_back(std::move(line)); };
    const auto levels = LoadLevelTexts(
        {{"levels/10.txt", good}, {"levels/3.txt", bad}, {"levels/2.txt", good}}, "the page", sink);
    ASSERT_TRUE(levels.Ok()) << levels.Error();
    ASSERT_EQ(levels.Value().levels.size(), 2u);
    EXPECT_EQ(levels.Value().levels[0].levelName, "2");
    EXPECT_EQ(levels.Value().files[1], fs::path("levels/10.txt"));
    ASSERT_EQ(levels.Value().skipped.size(), 1u);
    EXPECT_EQ(levels.Value().skipped[0].reason.rfind("levels/3.txt: line 2: the mission line", 0),
              0u)
        << levels.Value().skipped[0].reason;

    const auto none = LoadLevelTexts({{"levels/3.txt", bad}}, "the page", sink);
    ASSERT_FALSE(none.Ok());
    EXPECT_EQ(none.Error().rfind("the page: holds no playable level; the first file says: "
                                 "levels/3.txt: line 2",
                                 0),
              0u)
        << none.Error();
    const auto empty = LoadLevelTexts({}, "the page", sink);
    ASSERT_FALSE(empty.Ok());
    EXPECT_EQ(empty.Error(), "the page: holds no level files (*.txt)");
}

// The shipped levels: all readable and playable, every mission kind used, and boards that
// leave room for new pieces.
TEST(ShippedLevelsTest, FormACompleteSeries) {
    const fs::path folder = fs::path(BOXFALL_SOURCE_DIR) / "data" / "levels";
    std::vector<std::string> log;
    const auto levels = LoadLevels(folder, [&](std::string line) { log.push_back(line); });
    ASSERT_TRUE(levels.Ok()) << levels.Error();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(levels.Value().skipped.empty()) << levels.Value().skipped.front().reason;
    ASSERT_GE(levels.Value().levels.size(), 40u);

    std::map<MissonType, int> kindUse;
    for (std::size_t i = 0; i < levels.Value().levels.size(); ++i) {
        const LevelInfo& level = levels.Value().levels[i];
        const std::string name = level.levelName;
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
            if (r < 4) {
                EXPECT_EQ(boxes, 0) << name << " row " << r << " must stay free";
            }
            EXPECT_LT(boxes, kBoardWidth) << name << " row " << r << " is already full";
        }
        // Grey pieces are never drawn: a Grey mission needs its boxes on the board.
        if (level.misson1.type == MissonType::Grey) {
            EXPECT_GE(grey, level.misson1.number + level.misson2.number) << name;
        }

        std::ifstream in(folder / (name + ".txt"), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 1)) {
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << name << " needs CRLF line ends";
        }
    }
    for (const MissonType kind :
         {MissonType::Score, MissonType::Line, MissonType::x2, MissonType::x3, MissonType::x4,
          MissonType::Blue1, MissonType::Blue2, MissonType::Green, MissonType::Orange,
          MissonType::Pupple, MissonType::Red, MissonType::Yellow, MissonType::Grey}) {
        EXPECT_GE(kindUse[kind], 2) << "mission kind " << static_cast<int>(kind);
    }
}

}  // namespace
