// One global reason text: the layer runs one operation at a time on one thread.
#include "frame/failure_reason.h"

#include <cstring>

#include "frame/file_layer.h"

namespace frame {
namespace {

std::string& Reason() {
  static std::string reason;
  return reason;
}

}  // namespace

void ClearFailure() { Reason().clear(); }

void RecordFailure(const std::string& reason) { Reason() = reason; }

void RecordSystemError(int errorNumber) { RecordFailure(std::strerror(errorNumber)); }

std::string LastFailureReason() { return Reason(); }

}  // namespace frame
