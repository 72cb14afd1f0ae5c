#include "engine/platform/tar_archive.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void Put(Bytes& block, size_t at, const std::string& text) {
    std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string OctalField(size_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*zo", width - 1, value);
    return text;
}

struct Entry {
    std::string name;
    std::string data;
    char type;
    std::string magic;  // "ustar" (POSIX) or "ustar " (GNU)
    std::string prefix;
};

Entry File(std::string name, std::string data, char type = '0', std::string magic = "ustar",
           std::string prefix = "") {
    return {std::move(name), std::move(data), type, std::move(magic), std::move(prefix)};
}

// One header block with its checksum, then the data padded to whole blocks.
void Append(Bytes& archive, const Entry& entry) {
    Bytes header(512, 0);
    Put(header, 0, entry.name);
    Put(header, 100, "0000644");
    Put(header, 124, OctalField(entry.data.size(), 12));
    Put(header, 148, "        ");
    header[156] = static_cast<unsigned char>(entry.type);
    Put(header, 257, entry.magic);
    Put(header, 345, entry.prefix);
    unsigned sum = 0;
    for (unsigned char b : header)
        sum += b;
    Put(header, 148, OctalField(sum, 7));
    archive.insert(archive.end(), header.begin(), header.end());
    Bytes data(entry.data.begin(), entry.data.end());
    data.resize((data.size() + 511) / 512 * 512, 0);
    archive.insert(archive.end(), data.begin(), data.end());
}

Bytes Archive(const std::vector<Entry>& entries) {
    Bytes archive;
    for (const Entry& entry : entries)
        Append(archive, entry);
    archive.resize(archive.size() + 1024, 0);
    return archive;
}

TEST(TarArchive, ListsTheRegularFilesInOrderAndPassesOverFolders) {
    const std::string big(700, 'x');  // a file over one block
    const Bytes archive = Archive({File("levels/", "", '5'), File("levels/level2.txt", "second"),
                                   File("settings.json", big, '0', "ustar "), File("empty.txt", ""),
                                   File("level9.txt", "ninth", '0', "ustar", "deep/levels")});
    std::string error;
    const auto files = engine::ReadTarArchive(archive, error);
    ASSERT_TRUE(files) << error;
    ASSERT_EQ(files->size(), 4u);
    EXPECT_EQ((*files)[0].name, "levels/level2.txt");
    EXPECT_EQ((*files)[0].bytes, "second");
    EXPECT_EQ((*files)[1].name, "settings.json");
    EXPECT_EQ((*files)[1].bytes, big);
    EXPECT_EQ((*files)[2].bytes, "");
    EXPECT_EQ((*files)[3].name, "deep/levels/level9.txt") << "a ustar prefix is its folders";
}

TEST(TarArchive, RefusesWhatDoesNotAddUp) {
    const Bytes whole = Archive({File("a.txt", std::string(600, 'a')), File("b.txt", "b")});
    struct Case {
        const char* what;
        Bytes archive;
        const char* error;
    };
    Bytes damaged = whole;
    damaged[10] ^= 1;  // inside the first name: the checksum no longer matches
    Bytes badSize = Archive({File("a.txt", "a")});
    Put(badSize, 124, "00000000x01");
    const std::vector<Case> cases = {
        {"no end blocks", Bytes(whole.begin(), whole.end() - 1024),
         "the archive is cut short before its end blocks"},
        {"data cut short", Bytes(whole.begin(), whole.begin() + 700),
         "the entry at byte 0 is cut short"},
        {"a changed header", damaged, "the entry at byte 0 has a damaged header"},
        {"a size that is no number", badSize, "the entry at byte 0 has a damaged header"},
        {"nothing at all", Bytes{}, "the archive is cut short before its end blocks"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ReadTarArchive(c.archive, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
