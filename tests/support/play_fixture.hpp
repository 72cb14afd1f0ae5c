#pragma once
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/sound.hpp"
#include "engine/scene/game_object.hpp"
#include "flow/event_dispatcher.hpp"
#include "screens/pool_holders.hpp"
#include "support/control_game_probe.hpp"
#include "support/game_fixture.hpp"

/// Readable cells in test messages.
inline void PrintTo(const Location& at, std::ostream* os) {
    *os << "(" << at.x << ", " << at.y << ")";
}

namespace testing_support {

/// A silent clip of `seconds`, long enough that every sound object playing it stays out of
/// the pool while a test counts them.
inline engine::AudioClip SilentClip(const std::string& name, float seconds = 100.0f) {
    constexpr int kRate = 100;
    return std::make_shared<const engine::AudioClipData>(engine::AudioClipData{
        name, kRate, std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f)});
}

/// A game set up by hand: the real scene with distinct long clips, in play with no fall
/// routine yet, and helpers to lay out the board and the falling piece.
struct PlayFixture : GameFixture {
    /// Fall period the tests start the routine with: six frames of the headless runner.
    static constexpr float kPeriod = 0.1f;
    static constexpr int kFramesPerStep = 6;

    explicit PlayFixture(GameMode mode = GameMode::Classic) {
        ControlGame& game = Game();
        game.gameMode = mode;
        game.destroyRow = SilentClip("destroyRow");
        game.down = SilentClip("down");
        game.rotate = SilentClip("rotate");
        game.timeToMoveDown = kPeriod;
        game.timeToMoveDownLow = kPeriod;
        game.timeToMoveDownHigh = 0.05f;
        game.nextType = PieceType::L;
        game.nextColor = static_cast<int32_t>(BoxColor::Yellow);
        ControlGameProbe::SetMissions(game, {MissonType::Line, 100}, {});
        ControlGameProbe::SetFlow(game, FlowState::Playing);
    }

    /// An empty board again, for many plays in one fixture (building a scene is slow): every
    /// box and sound back in its pool, no falling piece, score 0.
    void ClearBoard() {
        ControlGame& game = Game();
        PoolOf<BoxPool>(scene)->DespawnAll();
        PoolOf<SoundPool>(scene)->DespawnAll();  // the clips are long: sounds would pile up
        for (auto& column : game.Matrix)
            column.fill({});
        game.currentBox.clear();
        game.score = 0;
    }

    /// Settled boxes in row `y`, every column but those in `gaps`.
    void FillRow(int y, std::initializer_list<int> gaps = {}, BoxColor color = BoxColor::Grey) {
        for (int x = 0; x < kBoardWidth; ++x) {
            if (std::find(gaps.begin(), gaps.end(), x) == gaps.end())
                Game().SpawnBox({x, y}, color);
        }
    }

    /// Grey settled boxes at `cells`.
    void SettleBoxes(const std::vector<Location>& cells) {
        for (const Location& at : cells)
            Game().SpawnBox(at, BoxColor::Grey);
    }

    /// A falling piece made of `cells` in that order, with its pivot and shape.
    void PlacePiece(const std::vector<Location>& cells, Location pivot,
                    PieceType type = PieceType::I, BoxColor color = BoxColor::Red) {
        ControlGame& game = Game();
        game.currentBox.clear();
        game.currentColor = static_cast<int32_t>(color);
        for (const Location& at : cells) {
            game.SpawnNewBox(at);
            game.currentBox.back()->color = color;
        }
        game.rotatePivot = pivot;
        game.currentType = type;
    }

    std::vector<Location> PieceCells() {
        std::vector<Location> cells;
        for (const BoxRef& box : Game().currentBox)
            cells.push_back(box->location);
        return cells;
    }

    bool Occupied(int x, int y) {
        return static_cast<bool>(Game().Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)]);
    }

    /// Sound objects now out of the pool playing `clip`.
    int SoundsPlaying(const engine::AudioClip& clip) {
        int count = 0;
        for (engine::GameObject* child : PoolOf<SoundPool>(scene)->Object().Children()) {
            const auto* player = child->GetComponent<engine::SoundPlayer>();
            if (child->ActiveSelf() && player != nullptr && player->clip == clip) ++count;
        }
        return count;
    }

    void StartFall(float period = kPeriod) { ControlGameProbe::StartFall(Game(), period); }
    void Steps(int count) { runner.Frames(count * kFramesPerStep); }

    /// Steps frames until `done` holds; false if it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runner.Frames(1);
        }
        return done();
    }

    /// Counts the posts of `id` from now on.
    std::shared_ptr<int> CountPosts(EventID id) {
        auto count = std::make_shared<int>(0);
        Observer::RegisterListener(Game(), id,
                                   Observer::MakeCallback(*count, "count", [count] { ++*count; }));
        return count;
    }
};

}  // namespace testing_support
