// One global reason text: the layer runs one operation at a time on one thread. A system
// call that failed for want of memory is no file error but the program running out of
// memory, so it is raised as std::bad_alloc (an internal error), never reported as the
// file's reason or taken for a missing file.
#include "frame/failure_reason.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "frame/file_layer.h"

namespace frame {
namespace {

// At namespace scope rather than a function's static, so that clearing it, as every
// operation does first, needs no check that it exists. Nothing runs the layer before main.
std::string reason;

}  // namespace

void ClearFailure() { reason.clear(); }

void RecordFailure(const std::string& text) { reason = text; }

void ThrowIfOutOfMemory(int errorNumber) {
  if (errorNumber == ENOMEM) throw std::bad_alloc();
}

void RecordSystemError(int errorNumber) {
  ThrowIfOutOfMemory(errorNumber);
  RecordFailure(std::strerror(errorNumber));
}

std::string LastFailureReason() { return reason; }

}  // namespace frame
