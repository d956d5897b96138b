// The target of a run, the run's own from its creation to the end.
//
// Preparation checks everything that could refuse the target before it touches anything:
// the name must not denote the source, and whatever stands at the name must be a regular
// file (or a symbolic link to one, or a dangling link) that the user may replace; a pipe, a
// device, a socket, a directory, a link to any of them or a read-only file is refused. The
// new file is then created exclusively under a temporary name beside the target, never
// through a link, and renamed over the old target in one step: when anything fails before
// that step, the old target is still there; when the directory refuses the rename (another
// user's file in a sticky directory), nothing is written.
//
// From then on the target is used only through its one handle: written, patched and closed,
// never opened again by name. An unfinished target is removed only while its name still
// denotes the file created here (same device and inode), on every ending, the owner's going
// included; whatever has taken the name since is left alone. The machine keeps the mark too,
// for the endings that skip the owner (a second signal, a fatal one).
#pragma once

#include <string>

#include "frame/file_layer.h"
#include "frame/owned_handle.h"
#include "machine/unfinished_file.h"

namespace frame {

// What the target's name denotes now.
enum class TargetName {
  kOwn,       // the file the run created
  kReplaced,  // another file, or a link
  kRemoved,   // nothing, or nothing that can be reached
};

class TargetFile {
 public:
  TargetFile() = default;  // no target
  TargetFile(TargetFile&& other) noexcept;
  TargetFile& operator=(TargetFile&& other) noexcept;
  // An unfinished target goes with its owner.
  ~TargetFile() { discard(); }

  explicit operator bool() const { return bool(handle_); }
  FileHandle handle() const { return handle_.get(); }
  TargetName name() const;
  // Removes the unfinished target if its name still denotes it, and closes it. False (with
  // the reason recorded) when the removal failed.
  bool remove();
  // Closes the finished target and keeps it; false (with the reason recorded) when the
  // close failed, and the target is still unfinished.
  bool keep();
  // Removes an unfinished target as remove() does, and closes it, recording nothing.
  void discard() noexcept;

 private:
  friend TargetFile PrepareTarget(const std::string&, const std::string&);
  // Not yet at its name: nothing to remove until PrepareTarget has renamed it there.
  TargetFile(OwnedHandle handle, std::string path, machine::FileIdentity identity);

  OwnedHandle handle_;
  std::string path_;
  machine::FileIdentity identity_;
  bool unfinished_ = false;
};

// Prepares the target named `targetName` for a run that reads `sourceName`: an empty file
// of its own, opened for reading and writing, in place of any old target; an empty
// TargetFile, with the reason recorded, when the target is refused or cannot be made.
TargetFile PrepareTarget(const std::string& sourceName, const std::string& targetName);

}  // namespace frame
