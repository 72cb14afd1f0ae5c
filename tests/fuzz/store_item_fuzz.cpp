// The page's store item: any text in the localStorage item starts the game (the store reads it,
// keeps aside what it cannot read, repairs what is not UTF-8), a few hundred frames are played
// with the board checked, and what the store writes back reads again as the same values with
// no word of damage.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/snapshot_store.hpp"
#include "fuzz/fuzz_support.hpp"
#include "scene/operations.hpp"

namespace {

constexpr int kPlayFrames = 60;
// The quota of the slot's neighbours: a large damaged text is kept only as its ends.
constexpr size_t kAsideQuota = 16 * 1024;

struct SlotState {
    std::optional<std::string> text;
    std::vector<std::string> aside;
};

class FuzzSlot final : public engine::SnapshotSlot {
public:
    explicit FuzzSlot(std::shared_ptr<SlotState> state) : state_(std::move(state)) {}
    std::optional<std::string> Read() const override { return state_->text; }
    bool Write(const std::string& text, std::string&) override {
        state_->text = text;
        return true;
    }
    std::string KeepAside(const std::string& text) override {
        if (text.size() > kAsideQuota) return "";
        state_->aside.push_back(text);
        return "boxfall.prefs.damaged-" + std::to_string(state_->aside.size());
    }
    std::string Name() const override { return "the fuzzed item"; }

private:
    std::shared_ptr<SlotState> state_;
};

// A store written by the game reads back whole: every key with its value, nothing damaged.
void CheckReadsBack(const std::string& written) {
    const nlohmann::json object = nlohmann::json::parse(written, nullptr, false);
    fuzz::Require(object.is_object(), "the written item is a JSON object");
    auto state = std::make_shared<SlotState>();
    state->text = written;
    std::vector<std::string> lines;
    engine::SnapshotStore again(std::make_unique<FuzzSlot>(state),
                                [&](const std::string& line) { lines.push_back(line); });
    fuzz::Require(lines.empty() && state->aside.empty(), "the written item reads without damage");
    for (const auto& [key, value] : object.items()) {
        if (value.is_string()) {
            fuzz::Require(again.GetString(key) == value.get<std::string>(), "a text reads back");
        } else {
            fuzz::Require(value.is_number_integer() && again.GetInt(key) == value.get<int>(),
                          "a number reads back");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    auto state = std::make_shared<SlotState>();
    state->text = std::string(text);
    auto store = std::make_unique<engine::SnapshotStore>(std::make_unique<FuzzSlot>(state),
                                                         [](const std::string&) {});
    const bool persistent = store->IsPersistent();
    const uint64_t seed = fuzz::Hash(text);
    {
        GameApp app = fuzz::StartGame(fuzz::ShippedConfig(), std::move(store), seed);
        fuzz::Require(
            CallOperation(*app.scene, "UIHome.ChangeMode", seed % 2 == 0 ? "2" : "1").empty(),
            "the mode starts");
        fuzz::CheckBoard(*app.scene);
        fuzz::PlayAndCheck(*app.scene, seed, kPlayFrames);
        QuitGame(*app.scene);
    }
    for (const std::string& kept : state->aside)
        fuzz::Require(kept.size() <= kAsideQuota, "what is kept aside fits");
    if (persistent && state->text != std::string(text)) CheckReadsBack(*state->text);
    return 0;
}
