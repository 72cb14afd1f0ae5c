#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One regular file of an archive; its bytes are a view into the archive's.
struct ArchivedFile {
    std::string name;  ///< the path inside the archive, "/"-separated
    std::string_view bytes;
};

/// The regular files of a tar archive (ustar or GNU headers), in archive order; folders and
/// other entries are passed over. Nothing, with `error` saying what is wrong, for an archive
/// that is cut short or whose headers do not add up.
std::optional<std::vector<ArchivedFile>> ReadTarArchive(std::span<const unsigned char> archive,
                                                        std::string& error);

}  // namespace engine
