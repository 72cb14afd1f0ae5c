/*
 * Covers the route of the player's options between a key-value store and the rules of play.
 * WriteSetting and WriteBinding store an option or a control's keys, ReadSettings rebuilds the
 * whole set and replaces what it cannot accept by a default with a warning, and ToPlaySettings
 * turns the set into rules. The bindings are also tested on their own: Bind fills one slot or
 * returns a refusal, while SlotsText and ParseSlots convert the slots of a control to and from
 * their stored text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/memory_store.hpp"
#include "store/player_settings.hpp"

namespace {

using engine::Key;

// Keeps the warnings beside the result, so a test can demand silence as well as values.
struct Read {
    PlayerSettings settings;
    std::vector<std::string> warnings;
};

Read ReadFrom(const engine::KeyValueStore& store, SettingDefaults defaults = {}) {
    Read read;
    // The callback fills read.warnings during the call, and the result then goes into the other
    // member, so neither overwrites the other.
    read.settings = ReadSettings(
        store, defaults, [&read](const std::string& line) { read.warnings.push_back(line); });
    return read;
}

TEST(PlayerSettings, AnEmptyStoreGivesTheDefaultsAndTheGamesOwnRules) {
    const engine::MemoryStore store;
    // The defaults depend on where the game runs: 150 is the repeat delay in milliseconds and true
    // stands for a touch screen.
    const Read read = ReadFrom(store, {150, true});
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.settings, DefaultSettings({150, true}));
    EXPECT_TRUE(read.settings.On(Setting::Ghost));
    EXPECT_TRUE(read.settings.On(Setting::Gestures)) << "on by default on a touch screen";
    EXPECT_FALSE(ReadFrom(store).settings.On(Setting::Gestures)) << "off elsewhere";
    EXPECT_FALSE(read.settings.On(Setting::ResumeCountdown));
    EXPECT_EQ(read.settings.Value(Setting::RepeatDelay), 150) << "the scene's period";
    EXPECT_EQ(read.settings.keys, DefaultKeyBindings());
    EXPECT_EQ(read.settings.pad, DefaultPadBindings());
    // Every option at its default changes no rule: the repeat stands for timeToHorizontal.
    EXPECT_EQ(ToPlaySettings(read.settings, {150, true}), PlaySettings{});
}

TEST(PlayerSettings, WrittenSettingsReadBackUnderTheirOwnKeys) {
    engine::MemoryStore store;
    PlayerSettings settings = DefaultSettings({});
    // Three options leave their defaults and the rest stay, so the round trip covers both kinds.
    settings.Value(Setting::Hold) = 1;
    settings.Value(Setting::RepeatDelay) = 200;
    settings.Value(Setting::Ghost) = 0;
    // Bind returns a refusal or nothing, so false means success: H now sits in slot 1 beside Space
    // in slot 0.
    ASSERT_FALSE(Bind(settings.keys, Control::HardDrop, 1, Key::H));
    for (const SettingInfo& info : Settings())
        WriteSetting(store, settings, info.id);
    // false selects the keyboard bindings, which are stored under Settings.Keys; the controller
    // has its own set under Settings.Pad.
    WriteBinding(store, settings, false, Control::HardDrop);
    // Three stored forms: a choice as a word (1 becomes "falling"), an amount as a number, and a
    // binding as three slots with a dash for an empty one.
    EXPECT_EQ(store.GetString("Settings.Hold"), "falling");
    EXPECT_EQ(store.GetInt("Settings.RepeatDelay"), 200);
    EXPECT_EQ(store.GetString("Settings.Keys.hardDrop"), "space h -");
    const Read read = ReadFrom(store);
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.settings, settings);
    const PlaySettings play = ToPlaySettings(read.settings, {});
    EXPECT_EQ(play.hold, HoldRule::FallingPiece);
    // 200 milliseconds become 0.2 seconds, compared with a tolerance for rounding.
    EXPECT_FLOAT_EQ(play.repeatDelay, 0.2f);
    EXPECT_EQ(play.repeatPeriod, 0.0f) << "left at its default";
}

TEST(PlayerSettings, ABadStoredValueFallsBackToItsDefaultWithOneLine) {
    struct Case {
        const char* key;
        // Decides which of the next two fields is stored; the other is a filler.
        bool isText;
        int number;
        const char* text;
        const char* said;
    };
    // Besides values out of range, the rows store a text where a number belongs and the reverse.
    // "up x" has two slots instead of three. "z - -" is well formed by itself, but Z already turns
    // the piece back by default, so the clash shows only when all controls are compared.
    const Case cases[] = {
        {"Settings.RepeatDelay", false, 5, "", "Settings.RepeatDelay holds 5, not 50 to 500"},
        {"Settings.MusicVolume", false, 140, "", "Settings.MusicVolume holds 140, not 0 to 100"},
        {"Settings.Ghost", false, 2, "", "Settings.Ghost holds 2, not 0 to 1"},
        {"Settings.Ghost", true, 0, "yes", "Settings.Ghost holds a text"},
        {"Settings.Hold", true, 0, "current",
         "Settings.Hold holds \"current\", not next or falling"},
        {"Settings.Hold", false, 1, "", "Settings.Hold holds \"\", not next or falling"},
        {"Settings.Keys.rotate", true, 0, "up x", "Settings.Keys.rotate holds \"up x\""},
        {"Settings.Keys.rotate", true, 0, "up pad-a -", "Settings.Keys.rotate holds"},
        {"Settings.Pad.hold", true, 0, "pad-b pad-b -", "Settings.Pad.hold holds"},
        {"Settings.Keys.hold", true, 0, "z - -",
         "the stored keyboard bindings give one key two controls"},
    };
    const PlayerSettings defaults = DefaultSettings({});
    for (const Case& c : cases) {
        engine::MemoryStore store;
        store.SetInt("Settings.EffectsVolume", 30);  // a good value beside the bad one stays
        if (c.isText) {
            store.SetString(c.key, c.text);
        } else {
            store.SetInt(c.key, c.number);
        }
        const Read read = ReadFrom(store);
        ASSERT_EQ(read.warnings.size(), 1u) << c.key << " " << c.text;
        EXPECT_NE(read.warnings[0].find(c.said), std::string::npos) << read.warnings[0];
        // One comparison covers the whole set: the bad value is back at its default and the good
        // 30 still stands.
        PlayerSettings expected = defaults;
        expected.Value(Setting::EffectsVolume) = 30;
        EXPECT_EQ(read.settings, expected) << c.key << " " << c.text;
    }
}

TEST(ControlBindings, AKeyBindsToOneControlAndOneDeviceOnly) {
    // The rows below work on this one table in order, and the last depends on the row before it:
    // Enter must first push Space out of HardDrop before Hold can take it.
    Bindings keys = DefaultKeyBindings();
    struct Case {
        Control control;
        // From 0 to 2, as a control has three slots.
        int slot;
        Key key;
        const char* refusal;  // empty when bound
    };
    const Case cases[] = {
        {Control::Rotate, 2, Key::Z, "Z IS ALREADY TURN BACK"},
        {Control::Rotate, 2, Key::X, "X IS ALREADY TURN"},  // the other slot of the same control
        {Control::Rotate, 2, Key::PadA, "PRESS A KEY OF THE KEYBOARD"},
        {Control::Rotate, 0, Key::Up, ""},  // already there: nothing to do
        {Control::Rotate, 2, Key::W, ""},
        {Control::HardDrop, 0, Key::Enter, ""},  // Space is free again after this
        {Control::Hold, 2, Key::Space, ""},
    };
    for (const Case& c : cases) {
        // A copy from before the call, because a refused Bind must leave the table as it was.
        const Bindings before = keys;
        const auto refusal = Bind(keys, c.control, c.slot, c.key);
        EXPECT_EQ(refusal ? refusal->message : "", c.refusal) << engine::KeyName(c.key);
        if (refusal) {
            EXPECT_EQ(keys, before) << "a refusal changes nothing";
        }
    }
    // Looks the keys up from the other side, from key to control, to confirm what the accepted
    // rows left behind.
    EXPECT_EQ(keys.ControlOf(Key::W), Control::Rotate);
    EXPECT_EQ(keys.ControlOf(Key::Enter), Control::HardDrop);
    EXPECT_EQ(keys.ControlOf(Key::Space), Control::Hold);
    EXPECT_TRUE(Consistent(keys));
    Bindings pad = DefaultPadBindings();
    // Both calls must be refused, so the message is read directly: the first button is taken, and
    // Space is no button of a controller.
    EXPECT_EQ(Bind(pad, Control::HardDrop, 1, Key::PadA)->message, "PAD A IS ALREADY TURN");
    EXPECT_EQ(Bind(pad, Control::HardDrop, 1, Key::Space)->message, "PRESS A CONTROLLER BUTTON");
}

TEST(ControlBindings, TheStoredTextNamesEverySlot) {
    // Three words in slot order; the names of controller buttons start with pad-.
    EXPECT_EQ(SlotsText(DefaultPadBindings(), Control::Hold), "pad-b pad-lb pad-rb");
    EXPECT_EQ(SlotsText(DefaultKeyBindings(), Control::MoveLeft), "left - -");
    EXPECT_EQ(ParseSlots("left - -", false),
              (Bindings::Slots{Key::Left, Key::Unknown, Key::Unknown}));
    // In turn: nothing, too few slots, too many, an unknown name, one key twice, and a controller
    // button among the keyboard keys.
    for (const char* bad : {"", "left", "left - - -", "left nokey -", "left left -", "pad-a - -"})
        EXPECT_FALSE(ParseSlots(bad, false)) << bad;
    // Three dashes give a value that holds three empty slots, unlike the empty text above, which
    // gives no value.
    EXPECT_TRUE(ParseSlots("- - -", false)) << "a control may have no key";
}

}  // namespace
