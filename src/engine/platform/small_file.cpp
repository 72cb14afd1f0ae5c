/*
 * Reads a whole regular file into memory under a size limit, returning either the text or a reason
 * for refusing. The size is checked before opening and again while reading.
 */
#include "engine/platform/small_file.hpp"

#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string TooLarge(std::uintmax_t size, std::uintmax_t maxBytes, bool atLeast) {
    return "too large (" + std::string(atLeast ? "over " : "") + std::to_string(size) +
           " bytes; at most " + std::to_string(maxBytes) + " are read)";
}

}  // namespace

SmallFile ReadSmallFile(const fs::path& file, std::uintmax_t maxBytes) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return {{}, "no such file"};
    if (!fs::is_regular_file(status)) return {{}, "not a regular file"};
    const std::uintmax_t size = fs::file_size(file, ec);
    // A failed size query is not an error here; the limit check in the loop still applies.
    if (!ec && size > maxBytes) return {{}, TooLarge(size, maxBytes, false)};

    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, "cannot be opened"};
    // The file may have grown since its size was read: reading stops once past the limit.
    SmallFile result;
    char chunk[16384];
    // The last, partial read fails yet delivers bytes, hence the gcount test: 20000 bytes arrive
    // as 16384, then 3616.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        result.text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (result.text.size() > maxBytes) return {{}, TooLarge(maxBytes, maxBytes, true)};
    }
    if (in.bad()) return {{}, "cannot be read"};
    return result;
}

}  // namespace engine
