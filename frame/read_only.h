// A read-only file as DOS knew it, on the POSIX file system: a file without any write
// permission bit, whoever runs the program. Create, open for writing, delete and replacing a
// target all refuse one.
#pragma once

#include <sys/stat.h>

#include "frame/failure_reason.h"

namespace frame {

// True, with the reason recorded, when `status` describes a read-only file (never for a
// directory).
inline bool RefuseReadOnly(const struct stat& status) {
  const bool readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  if (S_ISDIR(status.st_mode) || !readOnly) return false;
  RecordFailure("access denied: the file is read-only");
  return true;
}

}  // namespace frame
