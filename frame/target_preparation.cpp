// Target preparation: the step between the accepted names and the run. The target found by
// the tool's own existence test is deleted and created afresh, so the run writes into an
// empty file; the source is opened for reading only, so no fault of a run can change it.
// The target is created under the spelling of the file it replaces, so that a name that
// differs only in case does not leave a new file beside the old one's place.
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
  const std::string target = ResolveDosName(targetName);
  if (SourceExists(tool, target)) FileDelete(target);
  FileCreate(target);
  // When the target cannot be created, that is why it cannot be opened.
  const std::string createFailure = LastFailureReason();
  PreparedFiles files;
  files.target = FileOpen(target);
  if (files.target == kNoHandle) {
    files.targetFailure = createFailure.empty() ? LastFailureReason() : createFailure;
  } else {
    files.targetPath = target;
  }
  files.source = FileOpenForReading(sourceName);
  if (files.source == kNoHandle) files.sourceFailure = LastFailureReason();
  return files;
}

}  // namespace frame
