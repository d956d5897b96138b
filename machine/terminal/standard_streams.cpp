// The streams are opened in number order, so open() hands out the missing number itself.
#include "machine/terminal/standard_streams.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/terminal/escaped_text.h"

namespace machine {

void OpenMissingStandardStreams() {
  for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // Only EBADF means the number is free; an open descriptor, or any other failure, leaves that
    // stream as it is.
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
}

void WriteErrorLine(const std::string& text) {
  // Escaping depends on whether the locale's codeset is exactly "UTF-8".
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::string line = EscapedText(text, utf8) + "\n";
  for (std::size_t sent = 0; sent < line.size();) {
    ssize_t written = write(STDERR_FILENO, line.data() + sent, line.size() - sent);
    // An interrupted write is retried with the same remaining bytes.
    if (written < 0 && errno == EINTR) continue;
    // A write of nothing or any other error drops the rest of the line.
    if (written <= 0) return;
    sent += std::size_t(written);
  }
}

}  // namespace machine
