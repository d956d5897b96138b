// One start of a tool, step by step. Every ending goes through the end sequence (tune 9,
// title box closed, main window closed), which gives the user's screen back. A target
// that was started but not finished and kept never stays behind looking complete. The
// endings the user chose (ESC in the form, N at the keep question, a stop signal) say
// nothing more: the exit status tells them apart; errors come with a one-line reason.
#include "app/main_sequence.h"

#include <exception>
#include <new>
#include <optional>

#include "frame/command_line.h"
#include "frame/pause.h"
#include "frame/source_check.h"
#include "frame/tunes.h"
#include "machine/cp437.h"
#include "machine/terminal_unusable.h"
#include "screen/file_name_form.h"
#include "screen/keep_prompt.h"
#include "screen/refusal_message.h"

namespace app {
namespace {

constexpr std::int16_t kClosingTune = 9;
constexpr int kRefusalPauseSeconds = 2;

class MainSequence {
 public:
  explicit MainSequence(ToolSession& session) : s_(session), profile_(session.profile) {}

  ToolResult run(const frame::Arguments& arguments);
  // The ending for an exception that cut the run or an earlier ending short.
  ToolResult endAfter(const std::exception_ptr& cause);

 private:
  ToolResult endAfterInputEnded();
  ToolResult endAfterInterruption(int signalNumber);
  ToolResult endAfterError(const std::string& reason);
  ToolResult endWith(int exitStatus, std::string reason);
  std::optional<ToolResult> checkSource(frame::VocHeader& header);
  ToolResult refuseSource(frame::SourceFault fault);
  ToolResult failWith(const std::string& message);
  ToolResult keepTarget();
  ToolResult deleteTarget();
  std::string lostTarget() const;
  void discardUnfinishedTarget() { s_.files.target.discard(); }

  ToolSession& s_;
  const ToolProfile& profile_;
  std::string formRefusal_;  // why the file-name form is showing again, if it is
};

ToolResult MainSequence::run(const frame::Arguments& arguments) {
  frame::StartNames names = frame::ReadCommandLine(profile_.commandLine, arguments);
  s_.quiet = names.quiet;
  if (names.helpRequested) {
    if (names.switchesListed) {
      frame::PrintHelp(s_.machine.console, profile_.commandLine, profile_.programName);
    } else {
      frame::PrintUsage(s_.machine.console, profile_.commandLine);
    }
    return endWith(kExitTargetKept, "");
  }
  if (names.versionRequested) {
    s_.machine.console.writeLine(profile_.look.title);
    return endWith(kExitTargetKept, "");
  }
  if (!names.refusedValue.empty()) return endWith(kExitBadValue, names.refusedValue);
  s_.sourceName = names.sourceName;
  s_.targetName = names.targetName;
  s_.switchValues = names.switchValues;
  if (!names.missingSource.empty()) formRefusal_ = screen::MissingSource(names.missingSource);
  screen::SetUpScreen(s_.kit, profile_.look, s_.windows);
  const bool skipsFilledForm = profile_.skipsFilledForm && frame::EveryValueGiven(s_.switchValues);
  const screen::NameEntry entry =
      screen::AskFileNames(s_.screen(), {profile_.commandLine.sourceExists, skipsFilledForm},
                           s_.sourceName, s_.targetName, formRefusal_);
  if (entry == screen::NameEntry::kLeft) return endWith(kExitNoTarget, "");
  s_.takenAsGiven = entry == screen::NameEntry::kTakenAsGiven;
  frame::VocHeader header;
  if (std::optional<ToolResult> refused = checkSource(header)) return *refused;
  ToolRun run = profile_.stepsAfterForm(s_);
  s_.files.target = frame::PrepareTarget(s_.sourceName, s_.targetName);
  if (!s_.files.target) return failWith(FileFailure("open", s_.targetName));
  RunOutcome outcome = run(s_, header, frame::SampleRateOf(header));
  if (!outcome.failure.empty()) return failWith(outcome.failure);
  if (outcome.aborted && !screen::AskKeepTarget(s_.screen(), s_.targetName)) return deleteTarget();
  return keepTarget();
}

// Opens the source and reads its header record before any file is written: a source that
// cannot be read, or that the tools cannot use, ends the tool with every file as it was.
std::optional<ToolResult> MainSequence::checkSource(frame::VocHeader& header) {
  s_.files.source = frame::OwnedHandle(frame::FileOpenForReading(s_.sourceName));
  if (!s_.files.source) return failWith(FileFailure("open", s_.sourceName));
  std::int32_t headerBytes = frame::ReadVocHeader(s_.files.source.get(), header);
  if (headerBytes < 0) return failWith(FileFailure("read", s_.sourceName));
  frame::SourceFault fault = frame::FaultOf(header, headerBytes);
  if (fault != frame::SourceFault::kNone) return refuseSource(fault);
  return std::nullopt;
}

// The refusal stands where the exit hint stood.
ToolResult MainSequence::refuseSource(frame::SourceFault fault) {
  const std::string name = machine::UpperCase(s_.sourceName);
  std::string refusal = frame::RefusalText(name, fault);
  screen::ShowRefusal(s_.screen(), name, refusal.substr(name.size()) + ".",
                      fault == frame::SourceFault::kPacked);
  frame::PauseSeconds(s_.machine, kRefusalPauseSeconds);
  return endWith(kExitRefused, refusal);
}

// A file error: the message on the main window's last row (cut short of its last column,
// so that the window does not scroll; standard error gets it whole), a pause, and no
// target left.
ToolResult MainSequence::failWith(const std::string& message) {
  std::int16_t row = screen::LastInteriorRow(profile_.look.layout);
  const std::size_t width = screen::MessageWidth(profile_.look.layout);
  s_.print({0, row}, std::string(width, ' '));
  s_.print({0, row}, message.substr(0, width));
  frame::PauseSeconds(s_.machine, kRefusalPauseSeconds);
  discardUnfinishedTarget();
  return endWith(kExitFileError, message);
}

// The length patch, then the target is kept, if its name still denotes it: a target whose
// name another file has taken, or that was removed, is reported, never taken as kept.
ToolResult MainSequence::keepTarget() {
  if (!frame::PatchBlockLength(s_.files.target.handle())) {
    return failWith(FileFailure("finish", s_.targetName));
  }
  if (std::string lost = lostTarget(); !lost.empty()) return failWith(lost);
  if (!s_.files.target.keep()) return failWith(FileFailure("finish", s_.targetName));
  return endWith(kExitTargetKept, "");
}

// The answer N. A target that cannot be deleted is reported as such, never as deleted, and
// a name that another file has taken is left alone.
ToolResult MainSequence::deleteTarget() {
  if (std::string lost = lostTarget(); !lost.empty()) return failWith(lost);
  if (!s_.files.target.remove()) return failWith(FileFailure("delete", s_.targetName));
  screen::ReportDeleted(s_.screen(), s_.targetName);
  return endWith(kExitNoTarget, "");
}

// Why the target's name no longer denotes the run's file, or empty while it does.
std::string MainSequence::lostTarget() const {
  frame::TargetName name = s_.files.target.name();
  if (name == frame::TargetName::kOwn) return "";
  const char* fate = name == frame::TargetName::kReplaced ? "replaced" : "removed";
  return s_.targetName + " was " + fate + " during the run; nothing was kept";
}

ToolResult MainSequence::endWith(int exitStatus, std::string reason) {
  if (!s_.quiet) frame::PlayTune(s_.machine.speaker, s_.machine.clock, kClosingTune);
  screen::CloseToolWindows(s_.kit, s_.windows);
  return {exitStatus, std::move(reason)};
}

ToolResult MainSequence::endAfter(const std::exception_ptr& cause) {
  try {
    std::rethrow_exception(cause);
  } catch (const machine::InputExhausted&) {
    return endAfterInputEnded();
  } catch (const machine::Interrupted& interruption) {
    return endAfterInterruption(interruption.signalNumber());
  } catch (const machine::TerminalUnusable& refusal) {
    // Refused before anything was drawn or any file touched: there is nothing to undo.
    return {kExitTerminalUnusable, refusal.what()};
  } catch (const std::exception& error) {
    return endAfterError(InternalErrorReason(error));
  }
}

ToolResult MainSequence::endAfterInputEnded() {
  discardUnfinishedTarget();
  std::string reason = "the input ended while a key was awaited";
  return endWith(kExitInputEnded, formRefusal_.empty() ? reason : reason + "; " + formRefusal_);
}

// After a signal the tool ends at once: no tune, only the screen given back.
ToolResult MainSequence::endAfterInterruption(int signalNumber) {
  discardUnfinishedTarget();
  s_.machine.speaker.off();
  screen::CloseToolWindows(s_.kit, s_.windows);
  return {kExitSignalBase + signalNumber, ""};
}

ToolResult MainSequence::endAfterError(const std::string& reason) {
  discardUnfinishedTarget();
  return endWith(kExitInternalError, reason);
}

}  // namespace

std::string InternalErrorReason(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) return kOutOfMemoryReason;
  return std::string("internal error: ") + error.what();
}

std::string FileFailure(const std::string& verb, const std::string& name,
                        const std::string& reason) {
  return "Cannot " + verb + " " + name + (reason.empty() ? "" : ": " + reason);
}

ToolResult RunTool(machine::Machine& machine, const ToolProfile& profile,
                   const frame::Arguments& arguments) {
  ToolSession session(machine, profile);
  MainSequence sequence(session);
  std::exception_ptr cause;
  try {
    return sequence.run(arguments);
  } catch (const std::exception&) {
    cause = std::current_exception();
  }
  // An ending can itself be cut short (a signal during the closing tune, memory running
  // out): the ending of what cut it short takes over. Each signal is raised only once,
  // so this ends; a failure that keeps recurring is left to the caller.
  constexpr int kEndingsTried = 3;
  for (int attempt = 1;; ++attempt) {
    try {
      return sequence.endAfter(cause);
    } catch (const std::exception&) {
      if (attempt == kEndingsTried) throw;
      cause = std::current_exception();
    }
  }
}

}  // namespace app
