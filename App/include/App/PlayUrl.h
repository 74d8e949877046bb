// The web page the game opens after the player confirmed the exit: the first
// line of "play.url" beside the program (in the folder that holds data/).
// Only an http or https address is ever opened, and only as an address; a
// file in the working folder is not looked at.
#pragma once

#include <string>

namespace App {

constexpr const char* kPlayUrlFile = "play.url";
// Longest file read; the address is in its first line.
constexpr std::size_t kPlayUrlMaxBytes = 2048;

// The address in `folder`/play.url: its first line (up to the first line
// break, of at most kPlayUrlMaxBytes read), blanks trimmed; empty when the
// file is missing or its line is no http or https address.
std::string readPlayUrl(const std::string& folder);
// The program's folder: the data folder of the file manager without its
// "data/"; empty without a file manager.
std::string programFolder();
// Opens readPlayUrl(programFolder()) in the browser, when there is one.
void openPlayUrl();

}  // namespace App
