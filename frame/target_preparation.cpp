// Target preparation: the step between the checked source and the run. The target found by
// the tool's own existence test is deleted and created afresh, so the run writes into an
// empty file of its own; the file layer never opens a target through a symbolic link. The
// target is created under the spelling of the file it replaces, so that a name that
// differs only in case does not leave a new file beside the old one's place.
#include "frame/dos_path.h"
#include "frame/failure_reason.h"
#include "frame/file_layer.h"

namespace frame {
namespace {

// A target created but not opened (the open failed, or memory ran out) is no target of the
// run: it is deleted again, and the open's reason stays the one recorded.
FileHandle OpenCreatedTarget(const std::string& target) {
  FileHandle opened = kNoHandle;
  try {
    opened = FileOpen(target);
  } catch (...) {
    FileDelete(target);
    throw;
  }
  if (opened == kNoHandle) {
    std::string reason = LastFailureReason();
    FileDelete(target);
    RecordFailure(reason);
  }
  return opened;
}

}  // namespace

FileHandle PrepareTarget(ExistenceTest exists, const std::string& sourceName,
                         const std::string& targetName) {
  // Preparing a target that is the source would delete the recording before it is read.
  if (SameFile(sourceName, targetName)) {
    RecordFailure("the source and the target are the same file");
    return kNoHandle;
  }
  const std::string target = ResolveDosName(targetName);
  if (SourceExists(exists, target)) FileDelete(target);
  FileCreate(target);
  // The create's own reason tells why a target cannot be made (a directory that may not be
  // written, a link that cannot be removed); the open would only find no file.
  if (!LastFailureReason().empty()) return kNoHandle;
  return OpenCreatedTarget(target);
}

}  // namespace frame
