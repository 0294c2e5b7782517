/*
 * Checks how ByteArray reads, writes, grows and copies by comparing the read index, the size and
 * the raw bytes after a few calls. A position of -1 means the current place: a read goes on at the
 * index and a write appends at the end, while zero or more names a fixed offset. Writes leave the
 * index alone, so a test can write first and then read from the start. A read that doesn't fit
 * gives zero, an empty text or null instead of an error.
 */
#include "foundation/byte_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nudol::ByteArray;

namespace {

ByteArray bufferOf(const std::vector<unsigned char>& bytes) {
    ByteArray b;
    b.setData(bytes.data(), static_cast<int>(bytes.size()));
    return b;
}

// Copies the whole content, whatever the read index is. A buffer without storage gives an empty
// vector.
std::vector<unsigned char> bytesOf(const ByteArray& b) {
    return {b.getData(), b.getData() + b.getSize()};
}

}  // namespace

TEST(ByteArray, IntRoundTripAndReadPastTheEnd) {
    ByteArray b;
    EXPECT_EQ(b.getData(), nullptr);
    EXPECT_EQ(b.writeInt(1, -1), 4);
    EXPECT_EQ(bytesOf(b), (std::vector<unsigned char>{0, 0, 0, 1}));
    EXPECT_EQ(b.readInt32(-1), 1);
    EXPECT_EQ(b.getIdx(), 4);
    // The index stands at 4 of 4 bytes, so the read gives 0 and stays there.
    EXPECT_EQ(b.readInt32(-1), 0);
    EXPECT_EQ(b.getIdx(), 4);
    EXPECT_EQ(b.hasMore(), 0);
}

TEST(ByteArray, EndianOnlyChangesWithoutStorage) {
    ByteArray b;
    b.writeShort(0x0102, -1);
    // Ignored, because two bytes are already stored and a change now would mix two orders in one
    // buffer. After reset the same call takes effect.
    b.setEndian(nudol::LittleEndian);
    EXPECT_EQ(b.getEndian(), nudol::BigEndian);
    b.reset();
    b.setEndian(nudol::LittleEndian);
    b.writeShort(0x0102, -1);
    EXPECT_EQ(bytesOf(b), (std::vector<unsigned char>{2, 1}));
    EXPECT_EQ(b.readShort(-1), 0x0102);
}

TEST(ByteArray, ReadsAtAPositionNeverMoveTheIndexBack) {
    ByteArray b = bufferOf({1, 2, 3, 4, 5, 6, 7, 8});
    b.readShort(-1);
    // The read covers bytes 0 to 3 and so pushes the index from 2 to 4. Repeated once the index is
    // at 6, it ends before the index and leaves it there.
    EXPECT_EQ(b.readInt32(0), 0x01020304);
    EXPECT_EQ(b.getIdx(), 4);
    b.readShort(4);
    EXPECT_EQ(b.readInt32(0), 0x01020304);
    EXPECT_EQ(b.getIdx(), 6);
}

TEST(ByteArray, SignedReads) {
    ByteArray b = bufferOf({0xFF, 0xFF, 0xFE});
    EXPECT_EQ(b.readByte(-1), -1);
    EXPECT_EQ(b.readShort(-1), -2);
    EXPECT_EQ(b.readByte(-1), 0);
    // Positions behind the end and negative ones other than -1 read as 0.
    EXPECT_EQ(b.readShort(7), 0);
    EXPECT_EQ(b.readByte(-5), 0);
}

TEST(ByteArray, UtfLengthIsUnsigned) {
    ByteArray b;
    // 0x8000 is 32768 as an unsigned length but -32768 as a signed short, which would lose the
    // text.
    b.writeShort(0x8000, -1);
    const std::string text(32768, 'x');
    b.writeArray(text.data(), static_cast<int>(text.size()), -1);
    EXPECT_EQ(b.readUTF(-1), text);
    EXPECT_EQ(b.hasMore(), 0);
}

TEST(ByteArray, ReadsThatDoNotFitConsumeNothing) {
    ByteArray b = bufferOf({'a', 'b', 'c'});
    EXPECT_EQ(b.readString(5, -1), "");
    EXPECT_EQ(b.readArray(5, -1), nullptr);
    EXPECT_EQ(b.getIdx(), 0);
    EXPECT_EQ(b.readString(0, -1), "");
    auto copy = b.readArray(2, -1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[1], 'b');
    EXPECT_EQ(b.readString(1, -1), "c");

    // A length whose text runs past the end gives the empty text and consumes the length field only.
    ByteArray cut = bufferOf({0, 9, 'a'});
    EXPECT_EQ(cut.readUTF(-1), "");
    EXPECT_EQ(cut.getIdx(), 2);
    // One byte can't hold the two-byte length, so not even that is consumed.
    ByteArray half = bufferOf({0});
    EXPECT_EQ(half.readUTF(-1), "");
    EXPECT_EQ(half.getIdx(), 0);
}

TEST(ByteArray, WritePastTheEndLeavesZeros) {
    ByteArray b;
    // Two length bytes and two characters make 4, placed at 10 to 13; the gap from 0 to 9 is
    // filled with zeros.
    EXPECT_EQ(b.writeUTF("ab", 10), 4);
    EXPECT_EQ(b.getSize(), 14);
    EXPECT_EQ(bytesOf(b), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'a', 'b'}));
    EXPECT_EQ(b.getIdx(), 0);
}

TEST(ByteArray, WriteArrayCountsAndText) {
    ByteArray b;
    // A length of -1 takes the text up to its terminating zero, while 0 writes nothing.
    EXPECT_EQ(b.writeArray("abc", -1, -1), 3);
    EXPECT_EQ(b.writeArray("zzz", 0, -1), 0);
    EXPECT_EQ(b.toString(), "abc");
    int n = 0;
    EXPECT_NE(b.getData(n), nullptr);
    EXPECT_EQ(n, 3);
    // Replaces the content instead of appending, and the explicit length keeps the zero byte.
    EXPECT_EQ(b.setData("\0x", 2), 2);
    EXPECT_EQ(b.toString(), std::string("\0x", 2));
}

TEST(ByteArray, ReBuildDropsWhatWasRead) {
    ByteArray b = bufferOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    b.readString(3, -1);
    b.reBuild();
    EXPECT_EQ(b.getIdx(), 0);
    EXPECT_EQ(bytesOf(b), (std::vector<unsigned char>{3, 4, 5, 6, 7, 8, 9}));
    // Bytes behind the kept ones were cleared: a write past the end reads zeros in between.
    b.writeByte(0xAA, 9);
    // Seven bytes were kept, so offsets 7 and 8 form the gap. Without the clearing, the old 7
    // would show here.
    EXPECT_EQ(b.readByte(7), 0);
    b.readString(b.hasMore(), -1);
    b.reBuild();
    EXPECT_EQ(b.getSize(), 0);
    EXPECT_EQ(b.getData(), nullptr);
}

TEST(ByteArray, CopiesAreDeepAndUncounted) {
    ByteArray a = bufferOf({1, 2, 3});
    a.readByte(-1);
    ByteArray b(a);
    b.writeByte(9, 0);
    EXPECT_EQ(a.readByte(0), 1);
    // The copy takes over the read index but not the references counted on the source.
    EXPECT_EQ(b.getIdx(), 1);
    EXPECT_EQ(b.useCount(), 0);
    a = a;
    EXPECT_EQ(a.getSize(), 3);
    ByteArray c;
    c = b;
    EXPECT_EQ(bytesOf(c), (std::vector<unsigned char>{9, 2, 3}));
}

TEST(ByteArray, AnOverlongTextIsRefusedAndMarked) {
    ByteArray b;
    b.writeByte(107, -1);
    // 65535 is the most a two-byte length can state; with the length field that makes 65537 bytes.
    // One character more writes nothing and sets the mark, which stays until reset.
    EXPECT_EQ(b.writeUTF(std::string(65535, 'a'), -1), 65537);
    EXPECT_FALSE(b.hasOverlongText());
    EXPECT_EQ(b.writeUTF(std::string(65536, 'a'), -1), 0);
    EXPECT_TRUE(b.hasOverlongText());
    EXPECT_EQ(b.getSize(), 1 + 65537);
    b.reset();
    EXPECT_FALSE(b.hasOverlongText());
}

TEST(ByteArray, AnUnknownByteOrderReadsAndWritesNothing) {
    ByteArray b;
    b.setEndian(static_cast<nudol::Endian>(7));
    // The multi-byte writes still return their usual sizes although nothing is stored. Single
    // bytes have no order and are written as normal.
    EXPECT_EQ(b.writeInt(5, -1), 4);
    EXPECT_EQ(b.writeShort(5, -1), 2);
    EXPECT_EQ(b.getSize(), 0);
    b.writeByte(1, -1);
    b.writeByte(2, -1);
    EXPECT_EQ(b.readShort(-1), 0);
}
