#include "engine/platform/tar_archive.hpp"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

constexpr size_t kBlock = 512;

// Fields of a header block: offset and length.
struct Field {
    size_t at;
    size_t length;
};
constexpr Field kName{0, 100};
constexpr Field kSize{124, 12};
constexpr Field kChecksum{148, 8};
constexpr size_t kType = 156;
constexpr Field kMagic{257, 6};
constexpr Field kPrefix{345, 155};

std::string_view Text(std::span<const unsigned char> header, Field field) {
    const auto* start = reinterpret_cast<const char*>(header.data() + field.at);
    const std::string_view whole(start, field.length);
    return whole.substr(0, whole.find('\0'));
}

// An octal number, padded with spaces or NULs either side.
std::optional<uint64_t> Octal(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    uint64_t value = 0;
    size_t digits = 0;
    for (char c : text.substr(first)) {
        if (c == ' ') break;
        if (c < '0' || c > '7' || value > (UINT64_MAX >> 3)) return std::nullopt;
        value = value * 8 + static_cast<uint64_t>(c - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

// The header's bytes summed with its checksum field read as spaces.
uint64_t HeaderSum(std::span<const unsigned char> header) {
    uint64_t sum = std::accumulate(header.begin(), header.end(), uint64_t{0});
    for (size_t i = 0; i < kChecksum.length; ++i)
        sum = sum - header[kChecksum.at + i] + ' ';
    return sum;
}

bool AllZero(std::span<const unsigned char> block) {
    return std::all_of(block.begin(), block.end(), [](unsigned char b) { return b == 0; });
}

std::string Where(size_t offset) {
    return "the entry at byte " + std::to_string(offset);
}

}  // namespace

std::optional<std::vector<ArchivedFile>> ReadTarArchive(std::span<const unsigned char> archive,
                                                        std::string& error) {
    std::vector<ArchivedFile> files;
    size_t offset = 0;
    while (true) {
        if (archive.size() - offset < kBlock) {
            error = "the archive is cut short before its end blocks";
            return std::nullopt;
        }
        const std::span<const unsigned char> header = archive.subspan(offset, kBlock);
        if (AllZero(header)) return files;  // the end: the padding after it is not read
        const std::optional<uint64_t> size = Octal(Text(header, kSize));
        const std::optional<uint64_t> checksum = Octal(Text(header, kChecksum));
        if (!size || !checksum || *checksum != HeaderSum(header)) {
            error = Where(offset) + " has a damaged header";
            return std::nullopt;
        }
        const size_t dataAt = offset + kBlock;
        if (*size > archive.size() - dataAt) {
            error = Where(offset) + " is cut short";
            return std::nullopt;
        }
        const auto length = static_cast<size_t>(*size);  // within the archive: it fits
        const char type = static_cast<char>(header[kType]);
        if (type == '0' || type == '\0') {
            std::string name(Text(header, kName));
            // ustar keeps a long path's folders apart from its name.
            if (Text(header, kMagic) == "ustar" && !Text(header, kPrefix).empty())
                name = std::string(Text(header, kPrefix)) + "/" + name;
            const auto* bytes = reinterpret_cast<const char*>(archive.data() + dataAt);
            files.push_back({std::move(name), std::string_view(bytes, length)});
        }
        offset = dataAt + (length + kBlock - 1) / kBlock * kBlock;
    }
}

}  // namespace engine
