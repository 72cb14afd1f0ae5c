#pragma once
#include <span>

namespace page {

/// The page's data as a tar archive compiled into its program at build time: levels/*.txt,
/// settings.json and glyphs.bin (see cmake/web_pack.cmake).
std::span<const unsigned char> DataArchive();

}  // namespace page
