// DOS names on the POSIX file system. A name's components are separated by "/" or "\";
// each component that exists is matched case-insensitively, its exact spelling first, so
// "SONG.VOC" opens song.voc; a component that does not exist is kept as given, so a new
// file gets the name the user typed. Directory searches list the entries that the last
// component matches as a DOS pattern, with what the search needs to know of each.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

// The POSIX path that a DOS name denotes.
std::string ResolveDosName(const std::string& name);

// Whether a name has the length the layer takes; when it has not, records why.
bool NameLengthFits(const std::string& name);

// The path of the one file that a layer operation works on, or nothing (with the reason
// recorded) when the name is empty, longer than the path limit or holds wildcards.
std::optional<std::string> PathOfSingleFile(const std::string& name);

// Calls `visit` with the name of every entry of a directory; gives 0 or the error number.
int ForEachDirectoryEntry(const std::string& directory,
                          const std::function<void(std::string_view)>& visit);

struct MatchedEntry {
  bool hidden = false;  // a dot-file
  bool directory = false;
  bool regularFile = false;  // after following a symbolic link
};

struct DirectorySearch {
  int errorNumber = 0;  // why the directory could not be searched, 0 when it was
  std::vector<MatchedEntry> matches;
};

// The entries that a DOS name (wildcards allowed in its last component) matches.
DirectorySearch SearchDirectory(const std::string& name);

}  // namespace frame
