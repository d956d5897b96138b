// The program's standard streams as a trusted Unix tool keeps them.
#pragma once

#include <string>

namespace machine {

// Opens /dev/null as each of standard input, output and error that the program was started
// without, so that no file the program opens takes their numbers: a source opened as
// descriptor 0 would be read as keys, a target opened as 2 would receive the messages.
void OpenMissingStandardStreams();
// Writes the text and a newline to standard error, with every control byte escaped (see
// EscapedText) so that it stays one line and nothing in it acts on the terminal. A failed
// write (a closed pipe, say) changes nothing.
void WriteErrorLine(const std::string& text);

}  // namespace machine
