/*
 * Pins the text that JsonHelper writes for lists and the reader's answer to text in and out of
 * that form. The expected strings are spelled out for integers, colours, texts and levels, so a
 * changed key name, spacing or element order fails a comparison. The round-trip tests feed written
 * text back through FromJson, and the rejection tests expect an empty optional rather than a
 * partial list.
 */
#include "store/json_helper.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A column without boxes: kBoardHeight cells of Space, which the writer shows as 19 zeros.
std::vector<BoxColor> SpaceColumn() {
    return std::vector<BoxColor>(kBoardHeight, BoxColor::Space);
}

TEST(JsonHelper, WritesTheCompactItemsForm) {
    // Two cells differ from Space, so the output shows the number of a colour and also that index
    // 0 is written first.
    std::vector<BoxColor> lowCells = SpaceColumn();
    lowCells[0] = BoxColor::Green;
    lowCells[1] = BoxColor::Grey;
    struct Case {
        const char* name;
        std::string written;
        std::string expected;
    };
    // The lower int32 limit is written as -2147483647 - 1 because the literal 2147483648 does not
    // fit a 32-bit int, and the minus applies only after the literal has its type.
    const Case cases[] = {
        {"integers", JsonHelper::ToJson(std::vector<int32_t>{4, 5}), R"({"Items":[4,5]})"},
        {"empty", JsonHelper::ToJson(std::vector<int32_t>{}), R"({"Items":[]})"},
        {"int32 limits", JsonHelper::ToJson(std::vector<int32_t>{-2147483647 - 1, 2147483647}),
         R"({"Items":[-2147483648,2147483647]})"},
        {"space column", JsonHelper::ToJson(SpaceColumn()),
         R"({"Items":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})"},
        {"colours 3 and 9 at rows 0 and 1", JsonHelper::ToJson(lowCells),
         R"({"Items":[3,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})"},
        {"texts are escaped", JsonHelper::ToJson(std::vector<std::string>{R"({"Items":[]})", ""}),
         R"({"Items":["{\"Items\":[]}",""]})"},
        {"levels in declaration order",
         JsonHelper::ToJson(
             std::vector<Level>{{0, Level::State::UnLock}, {1, Level::State::UnLock}}),
         R"({"Items":[{"id":0,"state":1},{"id":1,"state":1}]})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected) << c.name;
    // The opening {"Items":[ takes 10 characters, the cells 19, the commas between them 18 and the
    // closing ]} 2, which makes 49.
    EXPECT_EQ(JsonHelper::ToJson(SpaceColumn()).size(), 49u);
}

TEST(JsonHelper, PrettyPrintIsIndentedAndReadsBackTheSame) {
    const std::vector<Level> levels{{0, Level::State::UnLock}, {1, Level::State::Lock}};
    const std::string pretty = JsonHelper::ToJson(levels, true);
    // Asks for a line break and nothing more, so the indent width is free to change.
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(JsonHelper::ToJson(levels, false), JsonHelper::ToJson(levels));
    EXPECT_EQ(JsonHelper::FromJson<Level>(pretty), levels);
}

TEST(JsonHelper, ReadsBackWhatItWrites) {
    std::vector<BoxColor> colours;
    // The numbers are listed one by one because the range has a hole: 8 is no colour and is
    // refused in the rejection test below.
    for (int value : {0, 1, 2, 3, 4, 5, 6, 7, 9})
        colours.push_back(static_cast<BoxColor>(value));
    EXPECT_EQ(JsonHelper::FromJson<BoxColor>(JsonHelper::ToJson(colours)), colours);
    const std::vector<int32_t> numbers{-2147483647 - 1, -1, 0, 17, 2147483647};
    EXPECT_EQ(JsonHelper::FromJson<int32_t>(JsonHelper::ToJson(numbers)), numbers);
    // The first text is itself a written list. Its quotes must survive escaping and unescaping,
    // because a saved board nests lists in texts this way.
    const std::vector<std::string> texts{JsonHelper::ToJson(colours), "", "\\ \" /"};
    EXPECT_EQ(JsonHelper::FromJson<std::string>(JsonHelper::ToJson(texts)), texts);
    EXPECT_EQ(JsonHelper::FromJson<int32_t>(R"( { "Items" : [ 1 , 2 ] } )"),
              (std::vector<int32_t>{1, 2}))
        << "whitespace between tokens is read";
}

// Whatever the player or a damaged file left in the store, the reader answers "no list".
TEST(JsonHelper, RejectsTextThatIsNotAListOfTheElementType) {
    struct Case {
        const char* name;
        std::string text;
        bool asInt;  // else as BoxColor
    };
    // The range rows lie one step outside int32: 2147483648 is the maximum plus one and
    // -2147483649 the minimum minus one.
    const Case cases[] = {
        {"empty text", "", true},
        {"blank", "   ", true},
        {"truncated", R"({"Items":[1,2)", true},
        {"bare list", "[1,2]", true},
        {"no Items", R"({"items":[1]})", true},
        {"Items not a list", R"({"Items":5})", true},
        {"trailing text", R"({"Items":[]}x)", true},
        {"fraction", R"({"Items":[1.5]})", true},
        {"above int32", R"({"Items":[2147483648]})", true},
        {"below int32", R"({"Items":[-2147483649]})", true},
        {"huge", R"({"Items":[1e400]})", true},
        {"text element", R"({"Items":["1"]})", true},
        {"null element", R"({"Items":[null]})", true},
        {"colour 8", R"({"Items":[0,8]})", false},
        {"colour 10", R"({"Items":[10]})", false},
        {"colour -1", R"({"Items":[-1]})", false},
    };
    // The element type is a template argument, so the table carries a flag and this branch picks
    // the instantiation.
    for (const Case& c : cases) {
        if (c.asInt) {
            EXPECT_FALSE(JsonHelper::FromJson<int32_t>(c.text).has_value()) << c.name;
        } else {
            EXPECT_FALSE(JsonHelper::FromJson<BoxColor>(c.text).has_value()) << c.name;
        }
    }
    EXPECT_FALSE(JsonHelper::FromJson<std::string>(R"({"Items":[1]})").has_value());
    // The byte 0xff cannot occur in UTF-8. A raw literal would hold the four characters of the
    // escape instead of that byte, hence the ordinary one.
    EXPECT_FALSE(JsonHelper::FromJson<std::string>("{\"Items\":[\"\xff\"]}").has_value())
        << "invalid UTF-8";
    // In turn: no state, no id, a state beyond the two known ones, an id given as text, and a list
    // where an object belongs.
    for (const char* text : {R"({"Items":[{"id":0}]})", R"({"Items":[{"state":1}]})",
                             R"({"Items":[{"id":0,"state":2}]})",
                             R"({"Items":[{"id":"0","state":1}]})", R"({"Items":[[0,1]]})"}) {
        EXPECT_FALSE(JsonHelper::FromJson<Level>(text).has_value()) << text;
    }
}

TEST(JsonHelper, DeeplyNestedTextIsRejectedWithoutExhaustingTheStack) {
    // A reader that recurses once per bracket would overflow the stack here and end the whole test
    // process. The brackets are balanced, so the text is not refused for being cut short.
    const size_t depth = 200000;
    const std::string text =
        "{\"Items\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    EXPECT_FALSE(JsonHelper::FromJson<int32_t>(text).has_value());
}

}  // namespace
