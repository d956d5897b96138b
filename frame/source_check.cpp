// The tests run in the order of the header's bytes, so a file that fails several of them is
// refused for the first: a short file before its signature, a WAV file for its signature.
#include "frame/source_check.h"

#include <algorithm>
#include <string_view>

namespace frame {
namespace {

constexpr std::string_view kSignature = "Creative Voice File\x1A";
constexpr std::size_t kFirstBlockOffsetField = 20;
constexpr std::uint8_t kPlainFirstBlockOffset = 26;

bool HasSignature(const VocHeader& header) {
  return std::equal(kSignature.begin(), kSignature.end(), header.begin());
}

bool FirstBlockAt26(const VocHeader& header) {
  return header[kFirstBlockOffsetField] == kPlainFirstBlockOffset &&
         header[kFirstBlockOffsetField + 1] == 0;
}

}  // namespace

SourceFault FaultOf(const VocHeader& header, std::int32_t headerBytes) {
  if (headerBytes < kHeaderLength) return SourceFault::kTooShort;
  if (!HasSignature(header)) return SourceFault::kNotVoc;
  if (!FirstBlockAt26(header)) return SourceFault::kOtherLayout;
  if (header[kBlockTypeOffset] != kSoundBlockType) return SourceFault::kNotPlainSound;
  if (IsPackedSource(header)) return SourceFault::kPacked;
  return SourceFault::kNone;
}

std::string RefusalText(const std::string& sourceName, SourceFault fault) {
  struct Refusal {
    SourceFault fault;
    const char* text;
  };
  static constexpr Refusal kRefusals[] = {
      {SourceFault::kTooShort, " is too short"},
      {SourceFault::kNotVoc, " is not a VOC file"},
      {SourceFault::kOtherLayout, " has an unknown header"},
      {SourceFault::kNotPlainSound, " is not 8-bit mono sound"},
      {SourceFault::kPacked, " is a PACKED file"},
  };
  for (const Refusal& refusal : kRefusals) {
    if (refusal.fault == fault) return sourceName + refusal.text;
  }
  return sourceName;
}

}  // namespace frame
