// The bytes of a write buffer on their way to a file: grown without zeroing, since they are
// always written over before they are sent.
#pragma once

#include "frame/unzeroed_bytes.h"

namespace frame {

using PendingBytes = UnzeroedBytes;

}  // namespace frame
