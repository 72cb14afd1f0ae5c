/*
 * Feeds hand-built level texts to CreateMap and checks the mission numbers, the cell rows, the log
 * lines and the error messages that come back. The texts are put together from MissionLine,
 * RowLine and Join, so a case can vary one part while the rest keeps the fixed layout. GetMission
 * and GetMap read the same text but differ in what they reject: bad mission numbers fail only the
 * first. A recurring point is that a line loses its last two characters before it is split into
 * fields, which makes the line ending part of the format.
 */
#include "store/create_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A mission line in the authoring form: 13 fixed characters, mission 1, one character,
// a comma, 12 fixed characters, mission 2, one character, then the spare character.
std::string MissionLine(const std::string& first, const std::string& second) {
    return "\"mission1\": \"" + first + "\",\"mission2\":\"" + second + "\"}";
}

// A row line of 11 three-character fields "x3x" with the given digits.
std::string RowLine(const std::string& digits) {
    // The digits "12" give "x1x,x2x". No comma follows the last field, so with "\r\n" the cut
    // takes the final "x" and the carriage return and leaves "x2", whose digit still counts.
    std::string line;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0) line += ',';
        line += std::string("x") + digits[i] + "x";
    }
    return line;
}

// The line end also follows the last line, because text without a closing line feed is not read as
// a line.
std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

struct Collector {
    std::vector<std::string> lines;
    // The sink holds a pointer to this Collector, so the Collector must stay in place and outlive
    // each use of the sink.
    CreateMap::LogSink Sink() {
        return [this](std::string line) { lines.push_back(std::move(line)); };
    }
};

TEST(CreateMapTest, ReadsTheAuthoringExample) {
    const std::string text = Join({"xx", "xxxxxxxxxxxxx2_10x,xxxxxxxxxxxx1_500xx",
                                   RowLine("00000000000"), RowLine("33333333333")},
                                  "\r\n");
    const auto missions = CreateMap::GetMission(text);
    ASSERT_TRUE(missions.Ok()) << missions.Error();
    EXPECT_EQ(missions.Value(), (std::vector<int>{2, 10, 1, 500}));

    Collector log;
    const auto map = CreateMap::GetMap(text, log.Sink());
    ASSERT_TRUE(map.Ok()) << map.Error();
    EXPECT_EQ(map.Value(),
              (std::vector<std::vector<int>>{std::vector<int>(11, 0), std::vector<int>(11, 3)}));
    EXPECT_TRUE(log.lines.empty());
}

TEST(CreateMapTest, BareLineFeedsLoseTheLastCellOfEachRowAndLogIt) {
    const std::string text =
        Join({"h.", MissionLine("2_1", "0_0") + "x", RowLine("12345671234")}, "\n");
    Collector log;
    const auto map = CreateMap::GetMap(text, log.Sink());
    ASSERT_TRUE(map.Ok()) << map.Error();
    ASSERT_EQ(map.Value().size(), 1u);
    EXPECT_EQ(map.Value()[0], (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2, 3}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("line 3"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("field 11"), std::string::npos) << log.lines[0];
}

TEST(CreateMapTest, TextAfterTheLastLineFeedIsNotALine) {
    const std::string text =
        Join({"hh.", MissionLine("2_1", "0_0"), RowLine("11111111111")}, "\r\n") +
        RowLine("22222222222") + ",\r";
    const auto map = CreateMap::GetMap(text, {});
    ASSERT_TRUE(map.Ok()) << map.Error();
    ASSERT_EQ(map.Value().size(), 1u);
    EXPECT_EQ(map.Value()[0], std::vector<int>(11, 1));

    // The first line is "ab\r" up to its line feed and loses two characters, leaving "a". "cd" has
    // no line feed and is ignored.
    const auto lines = CreateMap::LoadFile("ab\r\ncd");
    ASSERT_TRUE(lines.Ok());
    EXPECT_EQ(lines.Value(), (std::vector<std::string>{"a"}));
}

TEST(CreateMapTest, MissionTexts) {
    struct Case {
        const char* first;
        const char* second;
        std::vector<int> expected;
    };
    // Spaces and tabs around a number and a leading plus sign are accepted, and the last row holds
    // both ends of the 32-bit range.
    const Case cases[] = {
        {"16_3", "0_0", {16, 3, 0, 0}},
        {"19_20", "19_12", {19, 20, 19, 12}},
        {" 2 _ +10 ", "\t1_-5", {2, 10, 1, -5}},
        {"2_2147483647", "0_-2147483648", {2, 2147483647, 0, -2147483648}},
    };
    for (const Case& c : cases) {
        const std::string text = Join({"hh", MissionLine(c.first, c.second)}, "\r\n");
        const auto missions = CreateMap::GetMission(text);
        ASSERT_TRUE(missions.Ok()) << c.first << " / " << c.second << ": " << missions.Error();
        EXPECT_EQ(missions.Value(), c.expected) << c.first << " / " << c.second;
    }
}

TEST(CreateMapTest, CellFieldsWithoutADigitAreLoggedAndSkipped) {
    Collector log;
    // The line is passed directly, without the two-character cut, so "[9]" still counts. The
    // second character of a field is the cell, and field numbers in the log start at 1.
    const std::vector<int> cells = CreateMap::GetTypeDataInLine("x1x,xax,x,x8x,,[9]", log.Sink());
    EXPECT_EQ(cells, (std::vector<int>{1, 8, 9}));
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("field 2 \"xax\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("field 3 \"x\""), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[2].find("field 5"), std::string::npos) << log.lines[2];
}

TEST(CreateMapTest, MalformedTextsFailWithAMessage) {
    const std::string crlf = "\r\n";
    // The trailing comma and the carriage return are the two characters that get cut, so all 11
    // fields survive whole.
    const std::string row = RowLine("11111111111") + "," + crlf;
    struct Case {
        const char* name;
        std::string text;
        bool mapFailsToo;  // false when only the mission numbers are at fault
        const char* expected;
    };
    // The rows with false have a sound mission line layout and bad numbers, which GetMap does not
    // mind. In the bare line feed row the cut takes the closing quote and brace, so the one
    // character dropped after the second number is its last digit: "0_0" becomes "0_" and the
    // number is empty.
    const Case cases[] = {
        {"empty text", "", true, "fewer than two complete lines"},
        {"header only", "hh" + crlf, true, "fewer than two complete lines"},
        {"one mission field", "hh" + crlf + "xxxxxxxxxxxxx2_10xx" + crlf + row, true,
         "fewer than two fields"},
        {"short first field", "hh" + crlf + "xxxxxxxxxxxxx,xxxxxxxxxxxx1_5xx" + crlf + row, true,
         "first mission field"},
        {"short second field", "hh" + crlf + "xxxxxxxxxxxxx2_1x,xxxxxxxxxxxxx" + crlf + row, true,
         "second mission field"},
        {"no underscore", "hh" + crlf + MissionLine("210", "0_0") + crlf + row, false,
         "has no \"_\""},
        {"type not a number", "hh" + crlf + MissionLine("a_10", "0_0") + crlf + row, false,
         "type \"a\" is not an integer"},
        {"empty number", "hh" + crlf + MissionLine("2_10", "1_") + crlf + row, false,
         "number \"\" is not an integer"},
        {"two signs", "hh" + crlf + MissionLine("2_--1", "0_0") + crlf + row, false,
         "not an integer"},
        {"inner space", "hh" + crlf + MissionLine("2_1 0", "0_0") + crlf + row, false,
         "not an integer"},
        {"too large", "hh" + crlf + MissionLine("2_2147483648", "0_0") + crlf + row, false,
         "not an integer"},
        {"bare line feed on the mission line", "hh\n" + MissionLine("2_10", "0_0") + "\n" + row,
         false, "second mission number \"\" is not an integer"},
        {"empty row line", "hh" + crlf + MissionLine("2_1", "0_0") + crlf + "\n" + row, true,
         "line 3 is shorter than two characters"},
        {"one-character header", "h\n" + MissionLine("2_1", "0_0") + crlf + row, true,
         "line 1 is shorter than two characters"},
    };
    for (const Case& c : cases) {
        const auto missions = CreateMap::GetMission(c.text);
        ASSERT_FALSE(missions.Ok()) << c.name;
        EXPECT_NE(missions.Error().find(c.expected), std::string::npos)
            << c.name << ": " << missions.Error();
        const auto map = CreateMap::GetMap(c.text, {});
        EXPECT_EQ(map.Ok(), !c.mapFailsToo) << c.name;
    }
}

}  // namespace
