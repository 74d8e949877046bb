// The report system's forwarding and registry, and its log delegate.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"
#include "services/cLogReportDelegate.h"
#include "services/cReportSystem.h"

namespace {

// Records "<tag>:<operation>:<event>[ name=value ...]" for every call.
class Recorder : public Engine::iReportDelegate {
 public:
  // The log is held by reference so that several recorders can write to one vector, which shows
  // the order of calls between delegates. The vector has to outlive them.
  Recorder(std::string tag, std::vector<std::string>& log) : m_tag(std::move(tag)), m_log(log) {}
  bool isActive() override { return true; }
  void onNotifyA() override { m_log.push_back(m_tag + ":A"); }
  void onNotifyB() override { m_log.push_back(m_tag + ":B"); }
  void onSimpleEvent(const char* e) override { add("simple", e, nullptr); }
  void onEventWithParamsAlt(const char* e, va_list* p) override { add("alt", e, p); }
  void onEvent(const char* e, va_list* p) override { add("event", e, p); }
  void onTimedEventBegin(const char* e) override { add("begin", e, nullptr); }
  void onTimedEventBeginWithParams(const char* e, va_list* p) override { add("beginP", e, p); }
  void onTimedEventEnd(const char* e) override { add("end", e, nullptr); }
  void onTimedEventEndWithParams(const char* e, va_list* p) override { add("endP", e, p); }

 private:
  // Builds one log line. pairs is null for the operations without parameters; otherwise it points
  // to the list itself, so each va_arg moves the list on for whoever holds it.
  void add(const char* op, const char* event, va_list* pairs) {
    std::string line = m_tag + ":" + op + ":" + event;
    if (pairs) {
      // Reads a name, then its value, until either is null. "supply", "bomb", "whereis", "shop",
      // null adds " supply=bomb whereis=shop". A name whose value is null is dropped, and reading
      // must stop there because nothing says how many arguments follow.
      for (;;) {
        const char* name = va_arg(*pairs, const char*);
        if (!name) break;
        const char* value = va_arg(*pairs, const char*);
        if (!value) break;
        line += std::string(" ") + name + "=" + value;
      }
    }
    m_log.push_back(line);
  }
  std::string m_tag;
  std::vector<std::string>& m_log;
};

class ReportSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::setDebugSink([this](const std::string& line) { debug.push_back(line); });
  }
  void TearDown() override { Engine::setDebugSink(nullptr); }
  std::vector<std::string> debug;
};

TEST_F(ReportSystemTest, ForwardsEveryReportToEveryDelegateInNameOrderWithAllPairs) {
  Engine::cReportSystem reports;
  std::vector<std::string> log;
  // Declared and added with b first, while the expected log has a first: the order comes from the
  // names, not from registration.
  Recorder b("b", log), a("a", log);
  reports.addDelegate("b", &b);
  reports.addDelegate(std::string("a"), &a);

  reports.reportSimpleEvent("show_mainmenu");
  // Both recorders must see both pairs. Since add uses up the list it is given, the system has to
  // hand each delegate a list that starts at the first pair.
  reports.reportEvent("buy_supply", "supply", "bomb", "whereis", "shop", nullptr);
  reports.reportEventAlt("alt", "k", "v", nullptr);
  reports.beginTimedEvent("play_mission");
  reports.beginTimedEventWithParams("tb", "k", "v", nullptr);
  // Ending without parameters arrives as onTimedEventEnd, while endTimedEvent with pairs arrives
  // as onTimedEventEndWithParams.
  reports.endTimedEventNoParams("te");
  reports.endTimedEvent("play_mission", "reason", "quit", "world_mission_id", "1_2", nullptr);
  reports.notifyDelegatesA();
  reports.notifyDelegatesB();

  const std::vector<std::string> expected = {"a:simple:show_mainmenu",
                                             "b:simple:show_mainmenu",
                                             "a:event:buy_supply supply=bomb whereis=shop",
                                             "b:event:buy_supply supply=bomb whereis=shop",
                                             "a:alt:alt k=v",
                                             "b:alt:alt k=v",
                                             "a:begin:play_mission",
                                             "b:begin:play_mission",
                                             "a:beginP:tb k=v",
                                             "b:beginP:tb k=v",
                                             "a:end:te",
                                             "b:end:te",
                                             "a:endP:play_mission reason=quit world_mission_id=1_2",
                                             "b:endP:play_mission reason=quit world_mission_id=1_2",
                                             "a:A",
                                             "b:A",
                                             "a:B",
                                             "b:B"};
  EXPECT_EQ(log, expected);
  // The recorders are destroyed before reports, which was declared first, so they are taken out
  // while still alive.
  reports.removeDelegate("a");
  reports.removeDelegate("b");
}

// Takes another delegate out of the system during a report and deletes it.
class Remover : public Recorder {
 public:
  Remover(Engine::cReportSystem& reports, std::vector<std::string>& log)
      : Recorder("a", log), m_reports(reports) {}
  // This override and the two below log nothing, so a line in the log could only come from the
  // victim.
  void onSimpleEvent(const char* e) override { removeVictim(); }
  void onEvent(const char* e, va_list* p) override { removeVictim(); }
  void onNotifyA() override { removeVictim(); }

 private:
  // removeDelegate hands back the pointer without deleting it, so the delete happens here. If "b"
  // is already gone it returns null, and deleting null does nothing.
  void removeVictim() { delete m_reports.removeDelegate("b"); }
  Engine::cReportSystem& m_reports;
};

TEST_F(ReportSystemTest, ADelegateRemovedDuringAReportIsNotCalled) {
  // Each report kind walks the delegates its own way; the sanitizer build
  // reports a call into the deleted one.
  const std::function<void(Engine::cReportSystem&)> reportsOfEachKind[] = {
      [](Engine::cReportSystem& r) { r.reportSimpleEvent("s"); },
      [](Engine::cReportSystem& r) { r.reportEvent("e", "k", "v", nullptr); },
      [](Engine::cReportSystem& r) { r.notifyDelegatesA(); },
  };
  // Each kind gets its own system and its own "b", since the report before it deleted the last
  // one.
  for (const auto& report : reportsOfEachKind) {
    Engine::cReportSystem reports;
    std::vector<std::string> log;
    Remover a(reports, log);
    // The name "a" sorts before "b", so the remover runs first and "b" goes while the system is
    // still in its walk.
    reports.addDelegate("a", &a);
    reports.addDelegate("b", new Recorder("b", log));
    report(reports);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(reports.getDelegate("b"), nullptr);
    reports.removeDelegate("a");
  }
}

TEST_F(ReportSystemTest, PairsEndAtTheFirstNullNameOrValue) {
  Engine::cReportSystem reports;
  std::vector<std::string> log;
  Recorder r("r", log);
  reports.addDelegate("r", &r);
  reports.reportEvent("empty", static_cast<const char*>(nullptr));
  // "b" has a null value, so it is dropped and "c", "3" is not read; only a=1 is left.
  reports.reportEvent("cut", "a", "1", "b", static_cast<const char*>(nullptr), "c", "3", nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"r:event:empty", "r:event:cut a=1"}));
  reports.removeDelegate("r");
}

TEST_F(ReportSystemTest, RegistryKeepsTheFirstDelegateAndOwnsOnlyItsLogDelegate) {
  auto* reports = new Engine::cReportSystem();
  Engine::iReportDelegate* logDelegate = reports->getDelegate("log_report_delegate");
  ASSERT_NE(logDelegate, nullptr);
  // The registry key and the delegate's own name differ; the own name is the prefix of its log
  // lines.
  EXPECT_STREQ(static_cast<Engine::cLogReportDelegate*>(logDelegate)->getName(), "report_log");
  EXPECT_TRUE(logDelegate->isActive());

  std::vector<std::string> log;
  Recorder first("first", log), second("second", log);
  reports->addDelegate("x", &first);
  reports->addDelegate("x", &second);
  EXPECT_EQ(reports->getDelegate("x"), &first);
  EXPECT_EQ(reports->removeDelegate("x"), &first);
  EXPECT_EQ(reports->removeDelegate("x"), nullptr);
  EXPECT_EQ(reports->getDelegate(std::string("missing")), nullptr);

  // Removed, the log delegate is the caller's: the destructor leaves it alone
  // (the sanitizer build would report a double delete).
  EXPECT_EQ(reports->removeDelegate("log_report_delegate"), logDelegate);
  delete reports;
  delete logDelegate;
}

TEST_F(ReportSystemTest, OneSystemAtATimeReachedWhileItLives) {
  auto* first = new Engine::cReportSystem();
  EXPECT_EQ(Engine::cReportSystem::getInstance(), first);
  // Building a second system throws while the first lives, and deleting the first sets the
  // instance back to null.
  EXPECT_THROW(Engine::cReportSystem second, Engine::cError);
  delete first;
  EXPECT_EQ(Engine::cReportSystem::getInstance(), nullptr);
}

TEST_F(ReportSystemTest, LogDelegateComposesOneLinePerReportWithPairsInNameOrder) {
  Engine::cReportSystem reports;
  reports.reportSimpleEvent("show_options");
  reports.beginTimedEvent("play_mission");
  // Pairs come out sorted by name: count, package_id, whereis. The repeated count keeps its first
  // value, 2, and drops 9.
  reports.reportEvent("PURCHASE", "whereis", "shop", "count", "2", "count", "9", "package_id", "p1",
                      nullptr);
  // reason has a null value, so the pairs end there and only world_mission_id is written.
  reports.endTimedEvent("play_mission", "world_mission_id", "3_1", "reason",
                        static_cast<const char*>(nullptr));
  reports.reportEvent("unlock_world", nullptr);
  // Five reports give three lines: the simple event and the start of the timed event write
  // nothing.
  EXPECT_EQ(debug, (std::vector<std::string>{
                       "(II) report_log: PURCHASE count = 2 package_id = p1 whereis = shop\n",
                       "(II) report_log: play_mission world_mission_id = 3_1\n",
                       "(II) report_log: unlock_world\n"}));
}

}  // namespace
