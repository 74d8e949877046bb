// test::FakeReportSystem: a report system that writes every analytics report
// down in order and sends it nowhere, for tests that check what a screen
// reports. Creating it registers it as the one report system (a second one
// throws, as for every engine service); deleting it clears the registration.
#pragma once

#include <cstdarg>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/iReportSystem.h"

namespace test {

// One report: kind "event" (with or without pairs), "begin" or "end" of a
// timed event, the event's name and its name/value pairs in order (a null
// value has none).
struct Report {
  std::string kind;
  std::string name;
  std::string pairs;  // "name=value;" per pair, a null value written empty
  std::vector<std::pair<std::string, std::optional<std::string>>> values;

  // "name name=value ...", with "begin " or "end " in front for a timed
  // event and "(null)" for a null value.
  std::string line() const {
    std::string out = kind == "event" ? name : kind + " " + name;
    for (const auto& [key, value] : values) out += " " + key + "=" + value.value_or("(null)");
    return out;
  }
};

class FakeReportSystem : public Engine::iReportSystem {
 public:
  void reportSimpleEvent(const char* event) override { add("event", event, nullptr); }
  void reportEvent(const char* event, ...) override {
    va_list args;
    va_start(args, event);
    add("event", event, &args);
    va_end(args);
  }
  void beginTimedEvent(const char* event) override { add("begin", event, nullptr); }
  void endTimedEvent(const char* event, ...) override {
    va_list args;
    va_start(args, event);
    add("end", event, &args);
    va_end(args);
  }

  // The events (not the timed ones) of that name.
  int count(const std::string& name) const {
    int n = 0;
    for (const Report& report : reports) n += report.kind == "event" && report.name == name;
    return n;
  }
  // The pairs of the events of that name, in order.
  std::vector<std::string> pairsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const Report& report : reports)
      if (report.kind == "event" && report.name == name) out.push_back(report.pairs);
    return out;
  }
  // Every report as its line, in order.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const Report& report : reports) out.push_back(report.line());
    return out;
  }

  std::vector<Report> reports;

 private:
  // The pairs run to a null name.
  void add(const char* kind, const char* event, va_list* args) {
    Report report{kind, event ? event : "", "", {}};
    while (args) {
      const char* key = va_arg(*args, const char*);
      if (!key) break;
      const char* value = va_arg(*args, const char*);
      report.pairs += std::string(key) + "=" + (value ? value : "") + ";";
      report.values.emplace_back(key, value ? std::optional<std::string>(value) : std::nullopt);
    }
    reports.push_back(std::move(report));
  }
};

}  // namespace test
