/*
 * Writes a glyph atlas as a flat run of bytes, reads it back with checks, and looks up glyphs and
 * kerning pairs by binary search. The bytes hold a magic and version, five metrics, the sizes, the
 * glyph records, the kerning records and last the pixels. Saving and loading must handle the same
 * fields in the same order, so a change to one needs the same change in the other and a new
 * kVersion. Lookups need both lists sorted: loading sorts them, but saving writes them as they
 * stand.
 */
#include "engine/backend/raster/glyph_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace engine::raster {

namespace {

constexpr char kMagic[4] = {'B', 'F', 'G', 'A'};
constexpr uint32_t kVersion = 1;

class Writer {
public:
    void U16(uint16_t value) { Bytes(&value, sizeof value); }
    void U32(uint32_t value) { Bytes(&value, sizeof value); }
    void F32(float value) { Bytes(&value, sizeof value); }
    // The build and the browser are both little-endian, so values go out as they are held.
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }
    std::vector<uint8_t> out;
};

// Takes values one after another from bytes it does not own, which must outlive it. A read that
// does not fit returns false and leaves both the target and the position as they were.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool U16(uint16_t& value) { return Bytes(&value, sizeof value); }
    bool U32(uint32_t& value) { return Bytes(&value, sizeof value); }
    bool F32(float& value) { return Bytes(&value, sizeof value); }
    bool Bytes(void* data, size_t size) {
        // offset_ never passes the end, so the subtraction cannot wrap, whereas offset_ + size
        // could for a huge size.
        if (bytes_.size() - offset_ < size) return false;
        std::memcpy(data, bytes_.data() + offset_, size);
        offset_ += size;
        return true;
    }
    size_t Left() const { return bytes_.size() - offset_; }

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

// Stops at the first read that fails, which can leave the glyph partly filled. The order is that
// of SaveGlyphAtlas.
bool ReadGlyph(Reader& in, AtlasGlyph& glyph) {
    return in.U32(glyph.codepoint) && in.F32(glyph.advance) && in.F32(glyph.left) &&
           in.F32(glyph.top) && in.U16(glyph.x) && in.U16(glyph.y) && in.U16(glyph.width) &&
           in.U16(glyph.height);
}

// The 16-bit fields are added as int, so 65535 + 1 is 65536 and fails instead of wrapping to 0. A
// glyph that ends flush with the atlas edge passes.
bool Inside(const AtlasGlyph& glyph, const GlyphAtlas& atlas) {
    return glyph.x + glyph.width <= atlas.atlasWidth && glyph.y + glyph.height <= atlas.atlasHeight;
}

}  // namespace

// The search gives the first glyph not below the codepoint, which may be a higher one, hence the
// equality check. The pointer leads into `glyphs` and is lost when that vector reallocates.
const AtlasGlyph* GlyphAtlas::Find(uint32_t codepoint) const {
    const auto found = std::lower_bound(
        glyphs.begin(), glyphs.end(), codepoint,
        [](const AtlasGlyph& glyph, uint32_t wanted) { return glyph.codepoint < wanted; });
    return found != glyphs.end() && found->codepoint == codepoint ? &*found : nullptr;
}

// Pairs compare by left and then right, the same order the loader sorts by; the order of the two
// arguments matters.
float GlyphAtlas::Kerning(uint32_t left, uint32_t right) const {
    const auto found =
        std::lower_bound(kerning.begin(), kerning.end(), std::pair{left, right},
                         [](const AtlasKerning& pair, std::pair<uint32_t, uint32_t> wanted) {
                             return std::pair{pair.left, pair.right} < wanted;
                         });
    return found != kerning.end() && found->left == left && found->right == right ? found->amount
                                                                                  : 0.0f;
}

std::vector<uint8_t> SaveGlyphAtlas(const GlyphAtlas& atlas) {
    Writer out;
    out.Bytes(kMagic, sizeof kMagic);
    out.U32(kVersion);
    for (float metric :
         {atlas.pixelSize, atlas.ascent, atlas.lineSkip, atlas.lineHeight, atlas.spread})
        out.F32(metric);
    out.U32(static_cast<uint32_t>(atlas.atlasWidth));
    out.U32(static_cast<uint32_t>(atlas.atlasHeight));
    out.U32(static_cast<uint32_t>(atlas.glyphs.size()));
    for (const AtlasGlyph& glyph : atlas.glyphs) {
        out.U32(glyph.codepoint);
        out.F32(glyph.advance);
        out.F32(glyph.left);
        out.F32(glyph.top);
        for (uint16_t value : {glyph.x, glyph.y, glyph.width, glyph.height})
            out.U16(value);
    }
    out.U32(static_cast<uint32_t>(atlas.kerning.size()));
    for (const AtlasKerning& pair : atlas.kerning) {
        out.U32(pair.left);
        out.U32(pair.right);
        out.F32(pair.amount);
    }
    // No count is written for the pixels: the loader expects exactly width * height bytes here and
    // refuses the file otherwise.
    out.Bytes(atlas.pixels.data(), atlas.pixels.size());
    // A member of a local is not moved on return by itself; without std::move the whole buffer
    // would be copied.
    return std::move(out.out);
}

std::optional<GlyphAtlas> LoadGlyphAtlas(std::span<const uint8_t> bytes, std::string& error) {
    Reader in(bytes);
    char magic[4] = {};
    uint32_t version = 0;
    if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        error = "not a glyph atlas";
        return std::nullopt;
    }
    // When the bytes end before the version, the failed read leaves it at 0 and the message says
    // version 0.
    if (!in.U32(version) || version != kVersion) {
        error = "glyph atlas version " + std::to_string(version) + ", expected " +
                std::to_string(kVersion);
        return std::nullopt;
    }
    GlyphAtlas atlas;
    uint32_t width = 0, height = 0, glyphCount = 0, kerningCount = 0;
    // Set ahead for the bare returns below, including those for sizes over 4096 and for counts the
    // remaining bytes cannot hold.
    error = "glyph atlas cut short";
    // A glyph record takes 4 + 3 * 4 + 4 * 2 = 24 bytes. Testing the count against the bytes left
    // keeps a wrong one from causing a huge resize: with 240 bytes left, 10 glyphs pass and 11 do
    // not.
    if (!in.F32(atlas.pixelSize) || !in.F32(atlas.ascent) || !in.F32(atlas.lineSkip) ||
        !in.F32(atlas.lineHeight) || !in.F32(atlas.spread) || !in.U32(width) || !in.U32(height) ||
        !in.U32(glyphCount) || width > 4096 || height > 4096 || glyphCount > in.Left() / 24)
        return std::nullopt;
    atlas.atlasWidth = static_cast<int>(width);
    atlas.atlasHeight = static_cast<int>(height);
    atlas.glyphs.resize(glyphCount);
    for (AtlasGlyph& glyph : atlas.glyphs) {
        if (!ReadGlyph(in, glyph)) return std::nullopt;
        if (!Inside(glyph, atlas)) {
            error = "glyph " + std::to_string(glyph.codepoint) + " lies outside the atlas";
            return std::nullopt;
        }
    }
    // A kerning record is three 4-byte values, so 12 bytes; the count is tested before the resize,
    // as for the glyphs.
    if (!in.U32(kerningCount) || kerningCount > in.Left() / 12) return std::nullopt;
    atlas.kerning.resize(kerningCount);
    for (AtlasKerning& pair : atlas.kerning) {
        if (!in.U32(pair.left) || !in.U32(pair.right) || !in.F32(pair.amount)) return std::nullopt;
    }
    // What remains must be the pixels and nothing else, so trailing bytes are refused just as
    // missing ones are.
    if (in.Left() != static_cast<size_t>(width) * height) return std::nullopt;
    atlas.pixels.resize(in.Left());
    in.Bytes(atlas.pixels.data(), atlas.pixels.size());
    // Lookups search both lists; a file written out of order still reads right.
    std::sort(atlas.glyphs.begin(), atlas.glyphs.end(),
              [](const AtlasGlyph& a, const AtlasGlyph& b) { return a.codepoint < b.codepoint; });
    std::sort(atlas.kerning.begin(), atlas.kerning.end(),
              [](const AtlasKerning& a, const AtlasKerning& b) {
                  return std::pair{a.left, a.right} < std::pair{b.left, b.right};
              });
    error.clear();
    return atlas;
}

}  // namespace engine::raster
