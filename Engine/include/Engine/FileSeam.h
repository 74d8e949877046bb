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
// Replaces the named file with the bytes. With the file manager the bytes go
// to name + ".tmp" first, which is flushed to disk and renamed over the file
// (see replaceWholeFile), so a crash or a full disk leaves the old file
// whole; the size is answered only when every byte is on disk. A document
// cached under the name stays cached (a caller that writes a held document
// keeps it live). A file that
// cannot be created or written throws the engine error (the file manager's
// text, or "Can't open file \"name\"." on disk).
std::optional<std::size_t> writeWholeFile(const std::string& name, const void* data,
                                          std::size_t size);
// The player's state (profiles, settings, events, the mid-mission save) is
// written whole through here: the bytes are written
// to name + ".tmp" in the user folder, which the file manager flushes to disk
// and renames over `name` (then flushes the folder), so the old file stays
// whole until the new one is complete, also across a crash or a power cut.
// A short write (a full disk) or a failed flush or rename throws, after the
// temporary is removed; the old file is untouched then. A resource cached
// under the name is dropped unless `keepCached`. Needs the file manager.
void replaceWholeFile(const std::string& name, const void* data, std::size_t size,
                      bool keepCached = false);
// The suffix of the temporary that replaceWholeFile writes.
inline constexpr const char* kReplaceSuffix = ".tmp";

}  // namespace Engine::fileSeam
