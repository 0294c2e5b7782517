/*
 * Checks the compression functions against each other and against zlib called directly. EN_ZIP and
 * DE_ZIP work on whole strings and answer failure with an empty one. The buffer functions return 0
 * on success and take a size pointer that holds the capacity on the way in and the produced length
 * on the way out. Repetitive text serves where data must shrink, and random bytes where it must
 * not.
 */
#include "foundation/compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The fixed seed gives the same bytes on each run. Random bytes hardly compress, so their packed
// form stays about as long as the input.
std::string randomBytes(std::size_t n) {
    std::mt19937 draw(7);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(draw());
    return bytes;
}

// The repeated phrase packs well, so a destination as long as the text is enough for its
// compressed form.
const std::string kText = [] {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "m_role_attr_change_toc " + std::to_string(i) + "; ";
    return text;
}();

// Compresses with zlib itself, in the format given by the window bits.
std::string deflateWith(int windowBits, const std::string& text) {
    // Zeroed allocator fields make zlib use its own memory functions.
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Window bits of 15 give the zlib format, 15 + 16 gzip, and -15 raw deflate without header or
    // checksum. The bound is large enough for a single deflate call to finish the stream.
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // The bound is an upper limit, so the string is cut to the bytes written.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(Compression, WholeStringsGoThereAndBack) {
    for (const std::string& text : {kText, std::string(), std::string("a\0b", 3)}) {
        // Even the empty text packs into a few bytes of header and checksum, so an empty result
        // can mean failure. The third text carries a zero byte to show that lengths count, not
        // terminators.
        const std::string packed = nudol::EN_ZIP(text);
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(nudol::DE_ZIP(packed), text);
    }
    EXPECT_EQ(nudol::DE_ZIP("not zlib data"), "");
    // A body that would inflate beyond the work buffer arrives empty.
    EXPECT_EQ(nudol::DE_ZIP(nudol::EN_ZIP(std::string(1'048'577, 'x'))), "");
    // Random bytes don't shrink, so over a million of them give no packed result.
    EXPECT_EQ(nudol::EN_ZIP(randomBytes(1'100'000)), "");
}

TEST(Compression, BuffersGoThereAndBackInEachFormat) {
    struct Case {
        const char* name;
        decltype(&nudol::ZipCompress) compress;
        decltype(&nudol::ZipUnCompress) uncompress;
    };
    // The second pair shows that GZipUnCompress accepts zlib data too, not just gzip.
    for (const Case& c : {Case{"zlib", nudol::ZipCompress, nudol::ZipUnCompress},
                          Case{"zlib read as gzip", nudol::ZipCompress, nudol::GZipUnCompress}}) {
        std::vector<char> packed(kText.size());
        std::size_t packedSize = packed.size();
        ASSERT_EQ(c.compress(kText.data(), kText.size(), packed.data(), &packedSize), 0) << c.name;
        EXPECT_LT(packedSize, kText.size()) << c.name;

        // The ten spare bytes tell the length of the text apart from the capacity passed in.
        std::vector<char> unpacked(kText.size() + 10);
        std::size_t unpackedSize = unpacked.size();
        ASSERT_EQ(c.uncompress(packed.data(), packedSize, unpacked.data(), &unpackedSize), 0) << c.name;
        EXPECT_EQ(std::string(unpacked.data(), unpackedSize), kText) << c.name;
    }

    const std::string gzip = deflateWith(15 + 16, kText);
    std::vector<char> unpacked(kText.size());
    std::size_t unpackedSize = unpacked.size();
    ASSERT_EQ(nudol::GZipUnCompress(gzip.data(), gzip.size(), unpacked.data(), &unpackedSize), 0);
    EXPECT_EQ(std::string(unpacked.data(), unpackedSize), kText);
}

TEST(Compression, GZipCompressWritesRawDeflateData) {
    std::vector<char> packed(kText.size());
    std::size_t packedSize = packed.size();
    ASSERT_EQ(nudol::GZipCompress(kText.data(), kText.size(), packed.data(), &packedSize), 0);
    // Comparing byte for byte also requires the same level, memory level and strategy as in
    // deflateWith, not just the same format.
    EXPECT_EQ(std::string(packed.data(), packedSize), deflateWith(-15, kText));
}

TEST(Compression, CompressingIntoTooSmallADestination) {
    const std::string input = randomBytes(200'000);
    char dest[10];
    std::size_t capacity = sizeof dest;
    // The destination fills while input is left: the count of source bytes not taken.
    const int left = nudol::ZipCompress(input.data(), input.size(), dest, &capacity);
    // Some input was taken before the ten bytes were full, but not all of it, so the result lies
    // between the two limits.
    EXPECT_GT(left, 0);
    EXPECT_LT(left, static_cast<int>(input.size()));
    EXPECT_EQ(capacity, sizeof dest);

    // 10,000 bytes all fit in the compressor's window, so the input is taken whole and only the finish fails.
    EXPECT_EQ(nudol::ZipCompress(input.data(), 10'000, dest, &capacity), -1);
    // A null source and an empty one are refused with the same -1 as a failed finish.
    EXPECT_EQ(nudol::ZipCompress(nullptr, 10, dest, &capacity), -1);
    EXPECT_EQ(nudol::GZipCompress(input.data(), 0, dest, &capacity), -1);
}

TEST(Compression, InflatingDamagedOrShortInput) {
    const std::string zlib = deflateWith(15, kText);
    const std::string gzip = deflateWith(15 + 16, kText);
    // Room for the whole text and more, so a failure below comes from the input and not from the
    // destination.
    std::vector<char> out(kText.size() + 10);
    struct Case {
        const char* name;
        decltype(&nudol::ZipUnCompress) uncompress;
        std::string input;
        int result;
    };
    // The cuts at the end leave the compressed body whole and shorten the trailer, which is 4
    // bytes in zlib and 8 in gzip. The damaged case keeps a valid two-byte header, so the fault is
    // met in the body.
    const Case cases[] = {
        {"zlib cut short", nudol::ZipUnCompress, zlib.substr(0, zlib.size() / 2), -1},
        {"zlib without its checksum", nudol::ZipUnCompress, zlib.substr(0, zlib.size() - 2), -1},
        {"gzip cut short", nudol::GZipUnCompress, gzip.substr(0, gzip.size() - 3), -1},
        {"empty", nudol::ZipUnCompress, "", -1},
        {"not zlib", nudol::ZipUnCompress, "plain text", -1},
        {"gzip read as zlib", nudol::ZipUnCompress, gzip, -1},
        {"damaged body", nudol::GZipUnCompress, zlib.substr(0, 2) + std::string(20, '\xff'), -1},
    };
    for (const Case& c : cases) {
        std::size_t size = out.size();
        EXPECT_EQ(c.uncompress(c.input.data(), c.input.size(), out.data(), &size), c.result) << c.name;
        EXPECT_EQ(size, out.size()) << c.name << ": the capacity is left alone on failure";
    }

    // A destination that fills before the end of the stream holds what was produced so far.
    std::size_t size = 100;
    // A full destination counts as success, so 0 alone doesn't tell that the stream was read to
    // its end.
    ASSERT_EQ(nudol::ZipUnCompress(zlib.data(), zlib.size(), out.data(), &size), 0);
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(std::string(out.data(), size), kText.substr(0, 100));
}

}  // namespace
