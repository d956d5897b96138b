// Reading and writing the header record, the sample rate and the terminator.
#include "frame/voc_layout.h"

#include "frame/round_half_even.h"

namespace frame {

std::int32_t ReadVocHeader(FileHandle source, VocHeader& header) {
  // Filling with kSilence first is what leaves 128 in every byte a short read does not reach; the
  // result is FileRead's count unchanged.
  header.fill(kSilence);
  return FileRead(source, std::span<std::uint8_t>(header));
}

std::int64_t LengthFieldValue(std::span<const std::uint8_t, 3> field) {
  // Least significant byte first: EA 03 00 gives 0x0003EA = 1002.
  return std::int64_t(field[0]) | std::int64_t(field[1]) << 8 | std::int64_t(field[2]) << 16;
}

std::int64_t FirstBlockLength(const VocHeader& header) {
  return LengthFieldValue(std::span<const std::uint8_t, 3>(header.data() + kBlockLengthOffset, 3));
}

bool IsPackedSource(const VocHeader& header) { return header[kPackOffset] != 0; }

std::int32_t SampleRateOf(const VocHeader& header) {
  // The time constant byte is 0..255, so the divisor is 1..256 and never zero; tc 255 gives
  // 1000000.
  return std::int32_t(RoundHalfEven(1000000.0 / (256 - header[kTimeConstantOffset])));
}

bool WriteVocHeader(FileHandle target, const VocHeader& header) {
  return FileWrite(target, std::span<const std::uint8_t>(header));
}

bool WriteTerminator(FileHandle target) { return FileWrite(target, ByteBuffer{0}); }

}  // namespace frame
