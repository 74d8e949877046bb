// The debug log's side of the problem report (Engine/ProblemReport.h).
#pragma once

namespace Engine {

// True while a report runs and `text` (a format or a whole line) starts
// with a warning or error level: only then is the line formatted for it.
bool isProblemReported(const char* text);
// Reports one formatted line; called by debugPrint.
void reportProblem(const char* line);

}  // namespace Engine
