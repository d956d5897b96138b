// One start of a tool, step by step. Every ending goes through the end sequence (tune 9,
// title box closed, main window closed), which gives the user's screen back. A target
// that was started but not finished and kept never stays behind looking complete.
#include "screen/main_sequence.h"

#include <optional>

#include "frame/command_line.h"
#include "frame/dos_name.h"
#include "frame/pause.h"
#include "frame/source_check.h"
#include "frame/tunes.h"
#include "screen/file_name_form.h"
#include "screen/keep_prompt.h"

namespace screen {
namespace {

constexpr std::int16_t kClosingTune = 9;
constexpr int kRefusalPauseSeconds = 2;

class MainSequence {
 public:
  MainSequence(ToolSession& session, const ToolSteps& steps) : s_(session), steps_(steps) {}

  ToolResult run(const std::string& commandText);
  ToolResult endAfterInputEnded();
  ToolResult endAfterInterruption(int signalNumber);
  ToolResult endAfterError(const std::string& what);

 private:
  ToolResult endWith(int exitStatus, std::string reason);
  std::optional<ToolResult> checkSource(frame::VocHeader& header);
  ToolResult refuseSource(frame::SourceFault fault);
  ToolResult failWith(const std::string& message);
  ToolResult deleteTarget();
  std::string prepareTarget();
  void discardUnfinishedTarget();

  ToolSession& s_;
  const ToolSteps& steps_;
  bool targetStarted_ = false;
};

ToolResult MainSequence::run(const std::string& commandText) {
  frame::StartNames names = frame::ReadCommandLine(s_.tool, commandText);
  if (names.helpRequested) {
    frame::PrintUsage(s_.machine.console, s_.tool);
    return endWith(kExitTargetKept, "");
  }
  s_.sourceName = names.sourceName;
  s_.targetName = names.targetName;
  SetUpScreen(s_.kit, s_.tool, s_.windows);
  if (!AskFileNames(s_.machine, s_.kit, s_.tool, s_.sourceName, s_.targetName)) {
    return endWith(kExitNoTarget, "left at the file-name form; nothing was written");
  }
  frame::VocHeader header;
  if (std::optional<ToolResult> refused = checkSource(header)) return *refused;
  if (steps_.afterForm) steps_.afterForm(s_);
  if (std::string failure = prepareTarget(); !failure.empty()) return failWith(failure);
  RunOutcome outcome = steps_.run(s_, header, frame::SampleRateOf(header));
  if (!outcome.failure.empty()) return failWith(outcome.failure);
  if (s_.tool == frame::Tool::kDawdle) frame::FileClose(s_.files.source);
  if (outcome.aborted && !AskKeepTarget(s_)) {
    return deleteTarget();
  }
  if (!frame::PatchBlockLength(s_.files.target, s_.targetName)) {
    return failWith(FileFailure("finish", s_.targetName));
  }
  targetStarted_ = false;
  return endWith(kExitTargetKept, "");
}

// Opens the source and reads its header record before any file is written: a source that
// cannot be read, or that the tools cannot use, ends the tool with every file as it was.
std::optional<ToolResult> MainSequence::checkSource(frame::VocHeader& header) {
  s_.files.source = frame::FileOpenForReading(s_.sourceName);
  if (s_.files.source == frame::kNoHandle) return failWith(FileFailure("open", s_.sourceName));
  std::int32_t headerBytes = frame::ReadVocHeader(s_.files.source, header);
  if (headerBytes < 0) return failWith(FileFailure("read", s_.sourceName));
  frame::SourceFault fault = frame::FaultOf(header, headerBytes);
  if (fault != frame::SourceFault::kNone) return refuseSource(fault);
  return std::nullopt;
}

// Target preparation; the reason why the target cannot be used, or empty.
std::string MainSequence::prepareTarget() {
  s_.files.target = frame::PrepareTarget(s_.tool, s_.sourceName, s_.targetName);
  // Only a target this run opened is its own to delete again; a name it could not open
  // may belong to a file that was never the run's (a directory, a read-only file).
  targetStarted_ = s_.files.target != frame::kNoHandle;
  return targetStarted_ ? "" : FileFailure("open", s_.targetName);
}

// The refusal stands where "Press [ESC] to Exit" stood: its start is blanked, the text
// follows from column 24.
ToolResult MainSequence::refuseSource(frame::SourceFault fault) {
  std::string refusal = frame::RefusalText(frame::UpperCase(s_.sourceName), fault);
  std::int16_t row = LastInteriorRow(s_.tool);
  s_.print(15, row, std::string(25, ' '));
  s_.print(24, row, refusal + ".");
  frame::PauseSeconds(s_.machine, kRefusalPauseSeconds);
  return endWith(kExitRefused, refusal);
}

// A file error: the message on the main window's last row (cut short of its last column,
// so that the window does not scroll; standard error gets it whole), a pause, and no
// target left.
ToolResult MainSequence::failWith(const std::string& message) {
  constexpr std::size_t kRowWidth = 48;
  std::int16_t row = LastInteriorRow(s_.tool);
  s_.print(0, row, std::string(kRowWidth, ' '));
  s_.print(0, row, message.substr(0, kRowWidth));
  frame::PauseSeconds(s_.machine, kRefusalPauseSeconds);
  discardUnfinishedTarget();
  return endWith(kExitFileError, message);
}

// The answer N. A target that cannot be deleted is reported as such, never as deleted.
ToolResult MainSequence::deleteTarget() {
  frame::FileClose(s_.files.target);
  if (!frame::FileDelete(s_.targetName)) return failWith(FileFailure("delete", s_.targetName));
  targetStarted_ = false;
  ReportDeleted(s_);
  return endWith(kExitNoTarget, s_.targetName + " was deleted; the run had been stopped");
}

void MainSequence::discardUnfinishedTarget() {
  if (!targetStarted_) return;
  frame::FileClose(s_.files.target);
  frame::FileDelete(s_.targetName);
  targetStarted_ = false;
}

ToolResult MainSequence::endWith(int exitStatus, std::string reason) {
  frame::PlayTune(s_.machine.speaker, s_.machine.clock, kClosingTune);
  CloseToolWindows(s_.kit, s_.windows);
  return {exitStatus, std::move(reason)};
}

ToolResult MainSequence::endAfterInputEnded() {
  discardUnfinishedTarget();
  return endWith(kExitInputEnded, "the input ended while a key was awaited");
}

// After a signal the tool ends at once: no tune, only the screen given back.
ToolResult MainSequence::endAfterInterruption(int signalNumber) {
  discardUnfinishedTarget();
  s_.machine.speaker.off();
  CloseToolWindows(s_.kit, s_.windows);
  return {kExitSignalBase + signalNumber, "interrupted; no unfinished target was kept"};
}

ToolResult MainSequence::endAfterError(const std::string& what) {
  discardUnfinishedTarget();
  return endWith(kExitInternalError, "internal error: " + what);
}

}  // namespace

std::string FileFailure(const std::string& verb, const std::string& name,
                        const std::string& reason) {
  return "Cannot " + verb + " " + name + (reason.empty() ? "" : ": " + reason);
}

ToolResult RunTool(machine::Machine& machine, frame::Tool tool, const std::string& commandText,
                   const ToolSteps& steps) {
  ToolSession session(machine, tool);
  MainSequence sequence(session, steps);
  try {
    return sequence.run(commandText);
  } catch (const machine::InputExhausted&) {
    return sequence.endAfterInputEnded();
  } catch (const machine::Interrupted& interruption) {
    return sequence.endAfterInterruption(interruption.signalNumber());
  } catch (const std::exception& error) {
    return sequence.endAfterError(error.what());
  }
}

}  // namespace screen
