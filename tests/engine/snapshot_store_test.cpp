#include "engine/prefs/snapshot_store.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using engine::SnapshotStore;

/// What a slot holds, shared with the test after the store takes the slot.
struct SlotState {
    std::optional<std::string> text;
    std::vector<std::string> aside;
    int writes = 0;
    int attempts = 0;  ///< writes tried, stored or not
    bool failWrites = false;
    bool canKeepAside = true;
    size_t quota = std::string::npos;  ///< the largest text kept aside
};

class FakeSlot final : public engine::SnapshotSlot {
public:
    explicit FakeSlot(std::shared_ptr<SlotState> state) : state_(std::move(state)) {}
    std::optional<std::string> Read() const override { return state_->text; }
    bool Write(const std::string& text, std::string& failure) override {
        ++state_->attempts;
        if (state_->failWrites) {
            failure = "the slot is full";
            return false;
        }
        state_->text = text;
        ++state_->writes;
        return true;
    }
    std::string KeepAside(const std::string& text) override {
        if (!state_->canKeepAside || text.size() > state_->quota) return "";
        state_->aside.push_back(text);
        return "prefs.damaged-" + std::to_string(state_->aside.size());
    }
    std::string Name() const override { return "the test slot"; }

private:
    std::shared_ptr<SlotState> state_;
};

class SnapshotStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SnapshotStore> Open() {
        // Each slot takes its own share of the current state, so replacing the slot member later
        // affects new stores only. The log callback captures the fixture, which therefore has to
        // outlive the store.
        return std::make_unique<SnapshotStore>(
            std::make_unique<FakeSlot>(slot),
            [this](const std::string& line) { log.push_back(line); });
    }

    std::shared_ptr<SlotState> slot = std::make_shared<SlotState>();
    std::vector<std::string> log;
};

TEST_F(SnapshotStoreTest, ReopenedStoreReadsWhatTheLastCommitWrote) {
    {
        auto store = Open();
        EXPECT_EQ(store->NotSavingReason(), "");
        store->SetInt("Score", 1200);
        store->SetString("Matrix", R"({"Items":[1,2]})");
        store->SetInt("nextPiece", -1);
        store->CommitFrame();
    }
    // The first store is gone by now, so these values can only have come through the slot.
    auto store = Open();
    EXPECT_EQ(store->GetInt("Score"), 1200);
    EXPECT_EQ(store->GetString("Matrix"), R"({"Items":[1,2]})");
    EXPECT_EQ(store->GetInt("nextPiece"), -1);
    // Each key keeps its kind: an integer key reads "" as text (and a text key 0 as a number,
    // with a line: TextReadAsANumberIsZeroWithOneLineNamingTheKey).
    EXPECT_EQ(store->GetString("Score"), "");
    EXPECT_FALSE(store->HasKey("Best"));
    EXPECT_TRUE(log.empty());
}

TEST_F(SnapshotStoreTest, AFramesWritesReachTheSlotTogetherInOneWrite) {
    auto store = Open();
    store->SetInt("Score", 8);
    store->CommitFrame();
    // The copy is the text after the first commit, used to show that the three sets below do not
    // touch the slot by themselves.
    const std::string before = *slot->text;

    store->SetInt("Score", 108);
    store->SetString("Matrix", "m");
    store->SetInt("countLine", 1);
    EXPECT_EQ(*slot->text, before) << "nothing reaches the slot before the frame ends";
    store->CommitFrame();
    // One write for each of the two commits, however many keys the second one changed.
    EXPECT_EQ(slot->writes, 2);
    // Comparing parsed values keeps key order and spacing out of the check.
    EXPECT_EQ(nlohmann::json::parse(*slot->text),
              nlohmann::json::parse(R"({"Score":108,"Matrix":"m","countLine":1})"));

    store->SetInt("Score", 108);  // unchanged: nothing to write
    store->CommitFrame();
    EXPECT_EQ(slot->writes, 2);
}

TEST_F(SnapshotStoreTest, TableRowsTravelInTheSameWriteAsTheKeys) {
    // The date column carries the flag that lets it hold text. The other two take integers, which
    // is why a text for a score makes a row unusable further down.
    const engine::TableDefinition games{"games", {{"mode"}, {"score"}, {"date", true}}};
    {
        auto store = Open();
        store->DefineTable(games);
        store->SetInt("NextPiece", -1);
        ASSERT_TRUE(store->AppendRow("games", {1, 880, std::string("2025-03-01 10:00")}));
        // Two values for three columns: the row is refused and leaves no trace, as the single row
        // read back later shows.
        EXPECT_FALSE(store->AppendRow("games", {1, 880})) << "a row that does not fit";
        store->CommitFrame();
        EXPECT_EQ(slot->writes, 1) << "the row and the key in one write";
    }
    // A row another writer spoilt is left out, with one line; the others come back.
    nlohmann::json text = nlohmann::json::parse(*slot->text);
    // The rows are themselves JSON text stored as a string value under "Tables.games". Changing
    // them takes two parses on the way in and two dumps on the way out.
    nlohmann::json rows = nlohmann::json::parse(text["Tables.games"].get<std::string>());
    rows.push_back({2, "a text for a score", "d"});
    text["Tables.games"] = rows.dump();
    slot->text = text.dump();
    auto store = Open();
    // A new store has to be given the definition again before its rows are read, since the columns
    // decide which stored rows fit.
    store->DefineTable(games);
    EXPECT_EQ(store->GetInt("NextPiece"), -1);
    EXPECT_EQ(store->Rows("games"),
              (std::vector<engine::TableRow>{{1, 880, std::string("2025-03-01 10:00")}}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("1 stored row(s) of table games"), std::string::npos) << log[0];
}

TEST_F(SnapshotStoreTest, DamagedTextIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    // Two kinds of damage: text that does not parse, and valid JSON whose outermost value is not
    // an object and so has no keys. The logged reason has to tell them apart.
    const Case cases[] = {
        {"cut short", R"({"Score": 12, "Matr)", "not JSON"},
        {"not JSON at all", "\x01\x02garbage", "not JSON"},
        {"a list", "[1, 2, 3]", "not a JSON object"},
        {"a bare number", "42", "not a JSON object"},
    };
    for (const Case& c : cases) {
        // A new state and an empty log for each case, so the counts below are 1 every time and the
        // kept copy is again number 1.
        slot = std::make_shared<SlotState>();
        slot->text = c.text;
        log.clear();
        auto store = Open();
        // Nothing is salvaged from damaged text: the first case has a readable Score before the
        // cut, and it still counts as missing.
        EXPECT_FALSE(store->HasKey("Score")) << c.name;
        ASSERT_EQ(slot->aside.size(), 1u) << c.name;
        EXPECT_EQ(slot->aside[0], c.text) << c.name << ": the damaged text is kept whole";
        ASSERT_EQ(log.size(), 1u) << c.name;
        EXPECT_NE(log[0].find(c.reason), std::string::npos) << c.name << ": " << log[0];
        EXPECT_NE(log[0].find("prefs.damaged-1"), std::string::npos) << c.name << ": " << log[0];

        store->SetInt("Score", 5);
        store->CommitFrame();
        // Opening once more shows that the commit replaced the damaged text with one that can be
        // read.
        EXPECT_EQ(Open()->GetInt("Score"), 5) << c.name << ": the fresh store is saved";
    }
}

TEST_F(SnapshotStoreTest, DamagedTextThatCannotBeKeptAsideIsNeverOverwritten) {
    slot->text = "{broken";
    slot->canKeepAside = false;
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->NotSavingReason(), "the browser cannot store the saves");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("in memory"), std::string::npos) << log[0];

    store->SetInt("Score", 5);
    store->CommitFrame();
    EXPECT_EQ(store->GetInt("Score"), 5) << "the run goes on in memory";
    EXPECT_EQ(*slot->text, "{broken");
    EXPECT_EQ(slot->writes, 0);
}

TEST_F(SnapshotStoreTest, ForeignValuesAreClampedOrReadAsMissingWithOneLogLine) {
    slot->text = R"({"Score": 7, "Matrix": "m", "frac": 1.6, "big": 9999999999,
        "small": -9999999999, "huge": 18446744073709551615, "none": null, "flag": true,
        "list": [1], "object": {"a": 1}})";
    auto store = Open();
    struct Expected {
        const char* key;
        bool present;
        int value;
    };
    // A fraction is rounded, 1.6 to 2, and numbers beyond the int range go to the nearer limit.
    // The "huge" value fits no signed 64-bit integer, so it must be clamped without first wrapping
    // to a negative. Null, booleans, lists and objects read as missing.
    const Expected expected[] = {
        {"Score", true, 7},       {"frac", true, 2},       {"big", true, INT_MAX},
        {"small", true, INT_MIN}, {"huge", true, INT_MAX}, {"none", false, 0},
        {"flag", false, 0},       {"list", false, 0},      {"object", false, 0},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(store->HasKey(e.key), e.present) << e.key;
        EXPECT_EQ(store->GetInt(e.key), e.value) << e.key;
    }
    EXPECT_EQ(store->GetString("Matrix"), "m");
    ASSERT_EQ(log.size(), 1u);
    // The eight are every key but Score and Matrix. The rounded and clamped values count along
    // with those read as missing, and all share one line.
    EXPECT_NE(log[0].find("8 stored value(s)"), std::string::npos) << log[0];
    // Odd values inside a sound object do not make the whole text damaged, so no copy is set
    // aside.
    EXPECT_TRUE(slot->aside.empty());
}

TEST_F(SnapshotStoreTest, TextReadAsANumberIsZeroWithOneLineNamingTheKey) {
    slot->text = R"({"Score": "lots", "Best": 900})";
    auto store = Open();
    EXPECT_EQ(store->GetInt("Score"), 0);
    // Read a second time on purpose: the log must still hold one line afterwards.
    EXPECT_EQ(store->GetInt("Score"), 0);
    EXPECT_EQ(store->GetInt("Best"), 900);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"Score\""), std::string::npos) << log[0];
}

TEST_F(SnapshotStoreTest, AFailedWriteShowsWhyAndIsRetriedLessAndLessOften) {
    auto store = Open();
    slot->failWrites = true;
    store->SetInt("Score", 100);
    store->CommitFrame();
    EXPECT_EQ(store->NotSavingReason(), "the slot is full");
    for (int frame = 0; frame < 15 + 30 + 60; ++frame)
        store->CommitFrame();
    EXPECT_EQ(slot->attempts, 3) << "after 15 frames, then after 30 more, not every frame";
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(log.size(), 1u) << "one line, not one a try";

    slot->failWrites = false;
    store->SetInt("countLine", 1);
    for (int frame = 0; frame <= 60 && store->HasPendingWrites(); ++frame)
        store->CommitFrame();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(store->NotSavingReason(), "") << "the notice goes with the first good write";
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("again after 3"), std::string::npos) << log[1];
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Score"), 100);
    EXPECT_EQ(reopened->GetInt("countLine"), 1);
}

// A second tab of the page: it reads the saves, never writes them, and says why.
TEST_F(SnapshotStoreTest, AStoreThatIsOnlyReadNeverWritesNorKeepsAside) {
    slot->text = R"({"Score": 40})";
    {
        SnapshotStore store(std::make_unique<FakeSlot>(slot), {},
                            "the game is open in another tab");
        EXPECT_EQ(store.GetInt("Score"), 40);
        EXPECT_EQ(store.NotSavingReason(), "the game is open in another tab");
        store.SetInt("Score", 90);
        store.CommitFrame();
        EXPECT_EQ(store.GetInt("Score"), 90);
    }
    slot->text = "{damaged";
    SnapshotStore store(
        std::make_unique<FakeSlot>(slot), [](const std::string&) {}, "another tab");
    EXPECT_EQ(slot->attempts, 0);
    EXPECT_TRUE(slot->aside.empty());
    EXPECT_EQ(*slot->text, "{damaged");
}

std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// A value nested thousands deep is refused before it is read, and kept aside: the page starts.
TEST_F(SnapshotStoreTest, StoredJsonNestedTooDeepIsKeptAsideAndTheGameStarts) {
    const engine::TableDefinition games{"games", {{"mode"}, {"score"}}};
    slot->text = nlohmann::json{{"Score", 7}, {"Tables.games", Nested(5000)}}.dump();
    {
        auto store = Open();
        store->DefineTable(games);
        EXPECT_TRUE(store->Rows("games").empty());
        EXPECT_EQ(store->GetInt("Score"), 7) << "the saved game stays";
        ASSERT_EQ(slot->aside, std::vector<std::string>{Nested(5000)});
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("nested 5000 levels deep"), std::string::npos) << log[0];
        EXPECT_TRUE(store->AppendRow("games", {1, 20}));
        store->CommitFrame();
    }
    auto reopened = Open();
    reopened->DefineTable(games);
    EXPECT_EQ(reopened->Rows("games"), (std::vector<engine::TableRow>{{1, 20}}));
    EXPECT_EQ(log.size(), 1u) << "kept aside once";

    // The whole item nested too deep is damaged, kept aside like any other.
    slot = std::make_shared<SlotState>();
    slot->text = "{\"a\":" + Nested(100000) + "}";
    log.clear();
    Open();
    EXPECT_EQ(slot->aside.size(), 1u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("nested 100001 levels deep"), std::string::npos) << log[0];
}

TEST_F(SnapshotStoreTest, ADamagedTextTooLargeToKeepIsKeptAsItsEndsAndSavingGoesOn) {
    std::string damaged = "{\"Score\": 12, \"Matrix\": \"" + std::string(3 << 20, 'm');
    damaged += " cut off";
    slot->text = damaged;
    slot->quota = 64 * 1024;
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    ASSERT_EQ(slot->aside.size(), 1u);
    const std::string& kept = slot->aside[0];
    EXPECT_EQ(
        kept.rfind("[a damaged store text of " + std::to_string(damaged.size()) + " bytes", 0), 0u)
        << kept.substr(0, 100);
    EXPECT_NE(kept.find("\n{\"Score\": 12, \"Matrix\": \"mmm"), std::string::npos);
    EXPECT_EQ(kept.substr(kept.size() - 8), " cut off");
    EXPECT_LT(kept.size(), 9000u);
    store->SetInt("Score", 5);
    store->CommitFrame();
    EXPECT_EQ(Open()->GetInt("Score"), 5) << "the fresh store is saved";
}

TEST(DamagedExcerpt, CutsAtWholeCharacters) {
    const std::string text =
        "ab\xC3\xA9"
        "cdefgh"
        "\xE2\x82\xAC"
        "xy";
    EXPECT_EQ(engine::DamagedExcerpt(text, 100), text) << "short texts are kept whole";
    const std::string kept = engine::DamagedExcerpt(text, 3);
    EXPECT_NE(kept.find("]\nab\n[...]\nxy"), std::string::npos) << kept;
    EXPECT_NE(kept.find("its first 2 and its last 2 bytes"), std::string::npos) << kept;
}

TEST_F(SnapshotStoreTest, TextThatIsNotUtf8IsRepairedNotDamaged) {
    slot->text = "{\"Score\": 3, \"Date\": \"2025\xED\xA0\x80\"}";  // a lone surrogate
    auto store = Open();
    EXPECT_EQ(store->GetInt("Score"), 3);
    EXPECT_EQ(store->GetString("Date"), "2025\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(slot->aside.empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("not UTF-8"), std::string::npos) << log[0];
}

}  // namespace
