#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

/// The whole content of a small data file, or why it could not be read.
struct SmallFile {
    std::string text;  ///< the bytes unchanged
    std::string
        error;  ///< "no such file", "not a regular file", "too large ...", ...; empty on success
    bool Ok() const { return error.empty(); }
};

/// Reads a regular file of at most `maxBytes`. A folder, a device or a pipe is refused before
/// it is opened, and no more than `maxBytes` + 1 bytes are ever read, so a path such as
/// /dev/zero or a huge file cannot exhaust memory. The error does not name the file.
SmallFile ReadSmallFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

}  // namespace engine
