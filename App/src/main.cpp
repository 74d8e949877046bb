// The program's entry: sets the locale from the environment, builds the
// start-up record with the application's hooks, runs the engine and deletes
// it. An error that leaves start-up or the run is shown (a message box, or
// standard error without a display) and the process exits non-zero.
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

#include "App/AppHooks.h"
#include "App/WindowIcon.h"
#include "Engine/iEngine.h"
#include "Platform/pfWindow.h"

namespace {

void reportStartupError(const std::string& text) {
  std::fprintf(stderr, "Error: %s\n", text.c_str());
  pf::messageBox(text, "Error", pf::MessageBoxKind::Error);
}

std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += (c >= 0 && c < 0x80) ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  pf::Instance instance;
  instance.icons.push_back({App::kWindowIconId, &App::windowIcon()});

  try {
    EngineStartupRecord record("", &instance, App::onInit, App::onShutdown, nullptr, nullptr);
    Engine::iEngine* engine = Engine::createEngine(&record);
    engine->run();
    delete engine;
  } catch (const char* text) {
    reportStartupError(text);
    return 1;
  } catch (const std::wstring& text) {
    reportStartupError(narrow(text));
    return 1;
  } catch (const std::string& text) {
    reportStartupError(text.empty() ? "unknown engine error" : text);
    return 1;
  } catch (const std::exception& error) {
    reportStartupError(error.what());
    return 1;
  }
  return 0;
}
