#include "app/challenge_links.hpp"

#include <chrono>

#include "app/data_folder.hpp"
#include "app/replay_runs.hpp"
#include "challenge/challenge_link.hpp"
#include "challenge/challenge_screen.hpp"
#include "challenge/proof.hpp"
#include "engine/platform/program_folder.hpp"
#include "engine/scene/scene.hpp"
#include "replay/state_hash.hpp"
#include "scene/settings.hpp"
#include "store/level_loader.hpp"

namespace {

constexpr uint64_t kDefaultSeed = 1;

// The sender's game goes in with the level when it was played on it, from its very start.
std::string AddReplay(const Options& options, challenge::Challenge& c) {
    const ReplayParse parsed = ReadReplayFile(options.replay);
    if (!parsed.error.empty()) return parsed.error;
    const Replay& replay = parsed.replay;
    if (replay.mode != GameMode::Level || replay.levelHash != LevelHash(c.level))
        return options.replay + ": the replay is not of this level's board and missions";
    if (!replay.saved.empty())
        return options.replay + ": the replay resumed a saved game; a link holds fresh games only";
    if (options.seed && challenge::StartState(c) != replay.random) {
        return options.replay + ": the replay did not start from seed " +
               std::to_string(*options.seed);
    }
    if (!options.seed) {
        c.seed = replay.random;
        c.seedIsState = true;
    }
    c.replay = replay;
    return {};
}

}  // namespace

int RunChallengeLink(const Options& options, std::ostream& out, std::ostream& err) {
    const DataPath settingsFile = FindData(options.settingsFile, kSettingsItem,
                                           DataFolderCandidates(engine::ProgramFolder()));
    if (!settingsFile.error.empty()) {
        err << "boxfall: " << settingsFile.error << '\n';
        return kExitBadData;
    }
    const SettingsResult settings = LoadSettings(settingsFile.path);
    if (!settings.error.empty()) {
        err << "boxfall: " << settings.error << '\n';
        return kExitBadData;
    }
    auto level = LoadLevelFile(options.challengeLevel, [&err](const std::string& line) {
        err << "boxfall: " << line << '\n';
    });
    if (!level.Ok()) {
        err << "boxfall: " << level.Error() << '\n';
        return kExitBadData;
    }
    challenge::Challenge c;
    c.level = std::move(level).Value();
    c.level.levelName = "CHALLENGE";
    c.seed = options.seed.value_or(kDefaultSeed);
    if (!options.replay.empty()) {
        if (const std::string error = AddReplay(options, c); !error.empty()) {
            err << "boxfall: " << error << '\n';
            return kExitBadData;
        }
    }
    GameSceneConfig config;
    config.controlGame = settings.settings.controlGame;
    const int64_t limit = options.maxPieces > 0 ? options.maxPieces : challenge::kProofPieces;
    const auto started = std::chrono::steady_clock::now();
    const challenge::Proof proof =
        challenge::ProveLevel(config, c.level, challenge::StartState(c), limit);
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - started;
    const std::string start =
        c.seedIsState ? "the replay's start" : "seed " + std::to_string(c.seed);
    if (!proof.won) {
        err << "boxfall: " << options.challengeLevel << ": the computer player did not win it from "
            << start << " within " << limit << " pieces; no link is made\n";
        return kExitBadData;
    }
    c.computerPieces = proof.pieces;
    err << "boxfall: the computer player won it from " << start << " in " << proof.pieces
        << " pieces (proved in " << static_cast<int>(took.count()) << " ms)\n";
    out << challenge::ChallengeLink(settings.settings.linkAddress, c) << '\n';
    return kExitOk;
}

std::string OpenChallengeOption(const Options& options, GameApp& app) {
    if (options.challenge.empty()) return {};
    auto* screen = app.scene->Find<ChallengeScreen>();
    if (screen == nullptr) return "the game has no challenge screen";
    return screen->OpenLink(options.challenge);
}
