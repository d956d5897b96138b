// The byte-file layer's record of why its last operation failed. Every operation clears it
// when it starts and fills it on a failure; nothing in the tools acts on it, it is there for
// diagnosis (and for the tests, which check that a failure was noticed).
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
