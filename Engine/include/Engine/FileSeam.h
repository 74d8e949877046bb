// The one place where the value and XML code touch stored files. With the
// engine's file manager in place, names go through it (data folder, packs and
// user folder; written files land in the user folder, signed). Without one,
// as in small tools and tests, names are paths on disk.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Engine::fileSeam {

// The whole content of the named file; false when it cannot be opened.
bool readWholeFile(const std::string& name, std::vector<unsigned char>& bytes);
// Creates or empties the named file and writes the bytes; the bytes written,
// or nothing when no file object was handed back. A file that cannot be
// created throws the engine error (the file manager's text, or "Can't open
// file \"name\"." on disk).
std::optional<std::size_t> writeWholeFile(const std::string& name, const void* data,
                                          std::size_t size);

}  // namespace Engine::fileSeam
