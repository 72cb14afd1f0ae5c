#include "app/replay_files.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/replay_runs.hpp"
#include "engine/prefs/sqlite_store.hpp"
#include "replay/replay_archive.hpp"

namespace {

// The store file of the options, unless another copy of the game plays on it (said on `err`).
std::unique_ptr<engine::KeyValueStore> OpenStoreOf(const Options& options, std::ostream& err) {
    std::string inUse;
    auto store = engine::OpenGameStore(
        options.storePath.empty() ? engine::SqliteStore::DefaultStorePath() : options.storePath,
        inUse);
    if (!store) err << "boxfall: " << inUse << '\n';
    return store;
}

}  // namespace

int RunListReplays(const Options& options, std::ostream& out, std::ostream& err) {
    const auto store = OpenStoreOf(options, err);
    if (!store) return kExitBadData;
    for (const ArchivedReplay& kept : ReadArchive(*store)) {
        nlohmann::json line = {{"number", kept.number}, {"mode", ModeName(kept.mode)},
                               {"level", kept.level},   {"ending", kept.ending},
                               {"steps", kept.steps},   {"score", kept.score},
                               {"hash", kept.hash}};
        out << line.dump() << '\n';
    }
    return 0;
}

int RunExportReplay(const Options& options, std::ostream& out, std::ostream& err) {
    const auto store = OpenStoreOf(options, err);
    if (!store) return kExitBadData;
    const std::vector<ArchivedReplay> kept = ReadArchive(*store);
    const int64_t number = options.exportNumber != 0 ? options.exportNumber
                           : kept.empty()            ? 0
                                                     : kept.back().number;
    const bool found = std::any_of(
        kept.begin(), kept.end(), [number](const ArchivedReplay& r) { return r.number == number; });
    if (!found) {
        err << "boxfall: the store keeps " << kept.size() << " replay(s)"
            << (kept.empty() ? std::string()
                             : ", numbered " + std::to_string(kept.front().number) + " to " +
                                   std::to_string(kept.back().number))
            << "; there is no replay "
            << (options.exportNumber == 0 ? std::string("to export")
                                          : std::to_string(options.exportNumber))
            << '\n';
        return 1;
    }
    const std::string text = ArchivedReplayText(*store, number);
    if (options.exportFile.empty() || options.exportFile == "-") {
        out << text;
        return 0;
    }
    std::ofstream file(options.exportFile, std::ios::binary);
    file << text;
    if (!file.flush()) {
        err << "boxfall: cannot write the replay to " << options.exportFile << '\n';
        return 1;
    }
    return 0;
}

int RunImportReplay(const Options& options, std::ostream& out, std::ostream& err) {
    const ReplayParse parsed = ReadReplayFile(options.importFile);
    if (!parsed.error.empty()) {
        err << "boxfall: " << parsed.error << '\n';
        return 2;
    }
    const auto store = OpenStoreOf(options, err);
    if (!store) return kExitBadData;
    ArchiveReplay(*store, parsed.replay);
    store->CommitFrame();
    const std::vector<engine::RowId>& numbers = store->RowIds(ReplayTable().name);
    out << "kept as replay " << (numbers.empty() ? 0 : numbers.back()) << '\n';
    return 0;
}
