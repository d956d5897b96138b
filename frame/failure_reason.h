// The byte-file layer's record of why its last operation failed. Every operation clears it
// when it starts and fills it on a failure; nothing in the tools acts on it, it is there for
// diagnosis (and for the tests, which check that a failure was noticed).
#pragma once

#include <string>

namespace frame {

void ClearFailure();
void RecordFailure(const std::string& reason);
// Records the text of a system error number.
void RecordSystemError(int errorNumber);

}  // namespace frame
