// Target preparation: the step between the accepted names and the run. The target found by
// the tool's own existence test is deleted and created afresh, so the run writes into an
// empty file; the source is opened for reading only, so no fault of a run can change it.
#include "frame/dos_path.h"
#include "frame/failure_reason.h"
#include "frame/file_layer.h"

namespace frame {

PreparedFiles PrepareTarget(Tool tool, const std::string& sourceName,
                            const std::string& targetName) {
  // Preparing a target that is the source would delete the recording before it is read.
  if (SameFile(sourceName, targetName)) {
    RecordFailure("the source and the target are the same file");
    return {};
  }
  if (SourceExists(tool, targetName)) FileDelete(targetName);
  FileCreate(targetName);
  PreparedFiles files;
  files.target = FileOpen(targetName);
  if (files.target == kNoHandle) files.targetFailure = LastFailureReason();
  if (files.target != kNoHandle) files.targetPath = ResolveDosName(targetName);
  files.source = FileOpenForReading(sourceName);
  if (files.source == kNoHandle) files.sourceFailure = LastFailureReason();
  return files;
}

}  // namespace frame
