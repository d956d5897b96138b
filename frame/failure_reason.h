// The byte-file layer's record of why its last operation failed. Every operation clears it
// when it starts and fills it on a failure; the tools decide by the operations' results and
// show the reason when a file stops a run ("Cannot write OUT.VOC: File too large").
#pragma once

#include <string>

namespace frame {

void ClearFailure();
void RecordFailure(const std::string& reason);
// Records the text of a system error number; ENOMEM raises std::bad_alloc instead.
void RecordSystemError(int errorNumber);
// Raises std::bad_alloc for ENOMEM: the program has run out of memory.
void ThrowIfOutOfMemory(int errorNumber);

}  // namespace frame
