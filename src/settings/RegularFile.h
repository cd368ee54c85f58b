#pragma once
// Opening a settings file for reading: a regular file only, so that a stray pipe or device at
// the path cannot hang the window.
#include <cstddef>
#include <string>

namespace tagwright {

// The open descriptor, or -1 where no regular file could be opened at the path.
int OpenRegularFile(const std::string& path);

// The file's first `most` bytes (all of a smaller file); false where it could not be opened or
// read through, and nothing was read.
bool ReadRegularFile(const std::string& path, std::size_t most, std::string& bytes);

}  // namespace tagwright
