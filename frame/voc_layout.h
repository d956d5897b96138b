// The Creative Voice File as the tools use it: a 32-byte header record (the file header,
// then the first block's type, 24-bit length, time constant and pack byte), the samples,
// and a terminator byte 0. The header is copied from the source to the target unchanged;
// only its block length is corrected once the target is complete.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "frame/file_layer.h"

namespace frame {

using VocHeader = std::array<std::uint8_t, 32>;
constexpr std::int32_t kHeaderLength = 32;
constexpr std::uint8_t kSilence = 128;
constexpr std::size_t kBlockTypeOffset = 26;
constexpr std::size_t kBlockLengthOffset = 27;
constexpr std::size_t kTimeConstantOffset = 30;
constexpr std::size_t kPackOffset = 31;
// The largest length a block's 24-bit length field holds.
constexpr std::int64_t kMaxBlockLength = 0xFFFFFF;
// Block types: sound data, and sound data that continues the block before it. A block
// starts with its type and its 24-bit length, the number of bytes after this header.
constexpr std::uint8_t kSoundBlockType = 1;
constexpr std::uint8_t kContinuationBlockType = 2;
constexpr std::int64_t kBlockHeaderLength = 4;

// A 24-bit length field, least significant byte first.
std::int64_t LengthFieldValue(std::span<const std::uint8_t, 3> field);
// The first block's length as the header record gives it.
std::int64_t FirstBlockLength(const VocHeader& header);

// Reads the header record: 32 bytes of 128, overwritten by as many as the source gives.
// Gives the number of bytes the source gave, or -1 on a read error.
std::int32_t ReadVocHeader(FileHandle source, VocHeader& header);
// Whether the pack byte marks anything but plain 8-bit samples.
bool IsPackedSource(const VocHeader& header);
// Samples per second from the time constant tc: 1000000 / (256 - tc), rounded half to even.
// Time constants 226 to 255 give 33333 to 1000000, which is why the rate is 32 bits wide.
std::int32_t SampleRateOf(const VocHeader& header);
bool WriteVocHeader(FileHandle target, const VocHeader& header);
// The terminator block: a single byte 0 after the last sample.
bool WriteTerminator(FileHandle target);
// Writes the lengths of a target laid out by SoundWriter and ended by the terminator, through
// its handle, which stays open: the first block's (samples + 2, or the 24-bit limit when
// continuation blocks follow) into bytes 27..29, and a last continuation block's that is not
// full.
bool PatchBlockLength(FileHandle target);

}  // namespace frame
