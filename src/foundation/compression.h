#pragma once

#include <cstddef>
#include <string>

// zlib compression of whole strings (large message bodies) and of buffers (zlib, raw deflate and gzip data).
//
// The buffer functions take a source, its length, a destination and a pointer to the destination's capacity, which
// on success receives the number of bytes produced. They return 0 on success and -1 on failure; the two compressors
// return instead the positive number of source bytes left over when the destination fills up first.

namespace nudol {

/// zlib format (header and checksum), zlib's default level.
int ZipCompress(const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity);
/// Raw deflate data, with no header and no trailer, zlib's default level.
int GZipCompress(const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity);
/// Inflates zlib data. Output that fills the destination before the end of the stream counts as success; input
/// that ends before the stream does is a failure.
int ZipUnCompress(const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity);
/// The same for zlib or gzip data, told apart by their headers.
int GZipUnCompress(const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity);

/// The text in zlib format; empty when it cannot be compressed into 1,048,576 bytes.
std::string EN_ZIP(const std::string& text);
/// The inflated zlib data; empty when it is damaged or inflates to more than 1,048,576 bytes.
std::string DE_ZIP(const std::string& data);

}  // namespace nudol
