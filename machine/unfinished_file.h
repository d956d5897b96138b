// The file a tool is writing and has not finished: its POSIX path, kept in static storage so
// that the ways out that skip the tool's own cleanup (a second stop signal, a fatal signal,
// std::terminate, std::exit) can still delete it, and no partial target looks complete.
// The main sequence marks the target once it has created it and clears the mark when the
// target is finished, kept or deleted.
#pragma once

#include <string>

namespace machine {

// Marks the file at `path` as unfinished (replacing any earlier mark).
void MarkUnfinishedFile(const std::string& path);
// The file is finished, kept or already deleted: nothing is left to delete.
void ClearUnfinishedFile();
// Deletes the marked file, once, and clears the mark. Safe in a signal handler.
void DeleteUnfinishedFile();
// The marked path, or empty when no file is marked.
std::string UnfinishedFile();

}  // namespace machine
