#pragma once
#include <ostream>

#include "app/options.hpp"

/// `--list-replays`: one JSON line per replay kept in the store's file, oldest first.
int RunListReplays(const Options& options, std::ostream& out, std::ostream& err);
/// `--export-replay N|last [FILE]`: writes a kept replay's text form to FILE (or stdout).
int RunExportReplay(const Options& options, std::ostream& out, std::ostream& err);
/// `--import-replay FILE`: keeps a replay file in the store's table, after reading it through.
int RunImportReplay(const Options& options, std::ostream& out, std::ostream& err);
