// What the tools accept as a source, judged from its header record before any target is
// touched: at least the 32 bytes of that record, the "Creative Voice File" signature with
// its end-of-text byte, the first block at offset 26, a sound-data block (type 1) and plain
// 8-bit samples (pack byte 0). Anything else would only turn into noise: a WAV file renamed,
// 16-bit or stereo sound (sox and ffmpeg write those in blocks of type 9), compressed data.
#pragma once

#include <cstdint>
#include <string>

#include "frame/voc_layout.h"

namespace frame {

enum class SourceFault { kNone, kTooShort, kNotVoc, kOtherLayout, kNotPlainSound, kPacked };

// The first fault of a header record of which the source gave `headerBytes` bytes.
SourceFault FaultOf(const VocHeader& header, std::int32_t headerBytes);
// Why the named source is refused, as one sentence without its full stop:
// "S16.VOC is not 8-bit mono sound".
std::string RefusalText(const std::string& sourceName, SourceFault fault);

}  // namespace frame
