// A file of the player's kept the way the profile file is kept: each save
// first turns the current file, when it parses, into name + ".backup" (a
// damaged file never replaces a good backup) and then replaces the file whole
// (a temporary renamed over it), so a crash or a full disk leaves the last
// file and the one before it. Reading falls back to the backup when the file
// is missing, empty or does not parse.
//
// For per-profile files beside the profile (the events file). Names are user
// folder names, as the file manager takes them; without a file manager
// nothing is read or written.
#pragma once

#include <memory>
#include <string>

#include "Engine/cXML.h"

namespace Engine::backedUpFile {

enum class eSource {
  kFile,    // the file read whole
  kBackup,  // the file could not be used; its backup was read
  kNone,    // neither could be read (also: neither exists)
};

struct Reading {
  std::unique_ptr<cXML> document;  // null with kNone
  eSource source = eSource::kNone;
  // What was wrong with the file ("is missing", "is empty", "does not parse:
  // ..."), empty when it was read; the same for the backup when it was tried.
  std::string fault;
  std::string backupFault;
  bool fileExists = false;
  bool backupExists = false;
  // Where the file that could not be used went, as a line says it ("the
  // damaged file is kept as '<name>.bad.2'"); empty when it was read or is
  // missing.
  std::string keptAside;
};

// Reads the file, or its backup when the file cannot be used. Logs nothing:
// the caller says in one line what it lost and where the damaged file went
// (`keptAside`). A file that is there but cannot be used is moved aside as
// name + ".bad", or ".bad.2" and on beside copies kept before (never over
// one; at most nine stay, the oldest removed), so that
// the next save starts a new generation instead of keeping a damaged file;
// when the backup was read, it is then copied over the file.
Reading read(const std::string& name);

// The backup's document when it parses, else null; nothing is moved.
std::unique_ptr<cXML> openBackup(const std::string& name);

// Puts the backup in the file's place, the file kept aside as `read` keeps
// it: for a file that parses but whose content the caller found damaged.
// Returns where the file went, as a line says it.
std::string restoreBackup(const std::string& name);

// Saves a new generation (see the banner). Throws what the file layer throws
// when the new file cannot be written whole; the old one is left as it was.
void write(const std::string& name, const std::string& text);

}  // namespace Engine::backedUpFile
