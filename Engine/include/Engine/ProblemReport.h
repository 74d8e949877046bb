// The warnings and errors of the debug log, for the player and the
// maintainer. The debug log itself writes nothing (a test installs a sink to
// read it); once the program starts this report, every debug line of level
// warning or error ("(WW) ", "(EE) ", "[EE] ", and the "(WW:...) " and
// "(EE:...) " shapes) also goes, the moment it is logged, to standard error
// and to a named log of the log manager in the user folder (iLogManager.h).
// Information lines ("(II) ") go to neither.
//
// The report never holds a frame up for long: a line is one write to
// standard error and one flushed line of the log file, and after
// kMaxReportedProblems lines in a run both get one closing line and nothing
// more, so a warning repeated every frame fills neither the disk nor the
// terminal. The log file holds one run: when the program opens the log (once
// it knows it is the copy that runs: a second copy must not touch the first
// one's log), the file of the run before becomes "<logName>.previous.log"
// beside it (one generation, so the log of a run that crashed is still
// there after the next start) and the log starts anew. Lines logged before
// that, and while the log cannot be opened, wait within the same limit and
// are written by the next line, by openProblemLog or when the report stops.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The most warnings and errors one run reports.
constexpr int kMaxReportedProblems = 1000;

// Starts the report: standard error at once, the log named `logName` (a
// file "<logName>.log") once openProblemLog is called.
void startProblemReport(const std::wstring& logName);
// From now on lines go to the log too. The first call keeps the run before's
// log as the previous one and starts this run's; the lines that waited are
// written when the log can be opened (the user folder exists).
void openProblemLog();
// Writes what still waits (when the log was opened and can be) and stops.
void stopProblemReport();

// True for a text that starts with a warning or an error level.
bool isProblemLine(std::string_view text);

}  // namespace Engine
