// The achievements system over the real profile store.
#include <gtest/gtest.h>

#include <functional>

#include "../profile/ProfileFixture.h"
#include "Engine/cXML.h"
#include "services/cAchievementsSystem.h"

using namespace profiletest;
using Engine::cAchievementsDelegate;
using Engine::cAchievementsSystem;
using Engine::cProfile;

namespace {

// Records what it is told; keeps nothing.
class RecordingDelegate : public cAchievementsDelegate {
 public:
  void reportProgress(const std::string& name, int value) override {
    seen.push_back(name + "=" + std::to_string(value));
  }
  // The same number the system answers for a value it cannot find, so this delegate offers no
  // progress of its own.
  int getProgress(const std::string&) override { return -1; }
  std::vector<std::string> seen;
};

class Achievements : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    // Made before any profile is open, so tests can also check the system without one.
    m_system = new cAchievementsSystem();
  }
  void TearDown() override {
    // The profile is closed while the system still exists; the system follows, and the base
    // fixture comes last.
    m_profile.reset();
    delete cAchievementsSystem::getInstance();
    ProfileFixture::TearDown();
  }
  cAchievementsSystem* m_system = nullptr;
};

TEST_F(Achievements, ProgressLivesInTheProfile) {
  m_system->reportProgress("SkyShield", 100);  // no profile: dropped
  EXPECT_EQ(m_system->getProfileValue("SkyShield"), -1);
  m_system->addAchievementName("VictoryRush");
  // Adding a name a second time must do no harm.
  m_system->addAchievementName("VictoryRush");
  open("P");  // the constructor tells the system
  // A known name without a stored value counts as 0, while an unknown one gives -1.
  EXPECT_EQ(m_system->getProfileValue("VictoryRush"), 0);
  EXPECT_EQ(m_system->getProfileValue("Unknown"), -1);
  // Asking for a value must not create it in the profile.
  EXPECT_FALSE(cProfile::hasValue<unsigned>("Unknown"));
  m_system->reportProgress("SkyShield", 100);
  m_system->reportProgress("Odd", -3);  // stored as given
  EXPECT_EQ(m_system->getProfileValue("SkyShield"), 100);
  EXPECT_EQ(m_system->getProfileValue("Odd"), -3);
  restart();
  open("P");
  // The value comes back after a restart, so it was saved and not just held in memory.
  EXPECT_EQ(m_system->getProfileValue("SkyShield"), 100);
  m_profile.reset();
  // With the profile closed the system must not answer from an old copy.
  EXPECT_EQ(m_system->getProfileValue("SkyShield"), -1);
}

TEST_F(Achievements, OtherDelegatesAreBroughtUpToDate) {
  open("P");
  cProfile::setValue<unsigned>("B", 40);
  m_system->addAchievementName("B");
  m_system->addAchievementName("A");
  RecordingDelegate recorder;
  m_system->addDelegate("zz", &recorder);
  // A delegate is told the value of each known name as it is added, in the order the names were
  // added, with 0 for A, which has no stored value.
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"B=40", "A=0"}));
  recorder.seen.clear();
  // C was never added as a name, yet its report is still passed on.
  m_system->reportProgress("C", 5);
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"C=5"}));
  // Removing hands the pointer back without deleting it. That matters here, since the recorder
  // lives on the stack.
  EXPECT_EQ(m_system->removeDelegate("zz"), &recorder);
  EXPECT_EQ(m_system->removeDelegate("zz"), nullptr);
  // Without its profile delegate the system answers -1 and brings nobody up
  // to date.
  std::unique_ptr<cAchievementsDelegate> own(
      m_system->removeDelegate(cAchievementsSystem::kProfileDelegateName));
  EXPECT_EQ(m_system->getProfileValue("B"), -1);
  // The system takes ownership again, so the smart pointer must let go.
  m_system->addDelegate(cAchievementsSystem::kProfileDelegateName, own.release());
  // The 40 stayed in the profile; the delegate is only the way to it.
  EXPECT_EQ(m_system->getProfileValue("B"), 40);
}

// Told about "trigger", takes another delegate out of the system and deletes
// it.
class RemovingDelegate : public RecordingDelegate {
 public:
  explicit RemovingDelegate(cAchievementsSystem& system) : m_system(system) {}
  void reportProgress(const std::string& name, int value) override {
    // Recorded before the removal, so the test can see that the trigger arrived.
    RecordingDelegate::reportProgress(name, value);
    // Deletes the other delegate while the system is still going through its delegates.
    if (name == "trigger") delete m_system.removeDelegate("zz");
  }

 private:
  cAchievementsSystem& m_system;
};

TEST_F(Achievements, ADelegateRemovedDuringAReportIsNotCalled) {
  open("P");
  // Through a progress report, and through bringing delegates up to date;
  // the sanitizer build reports a call into the deleted delegate.
  const std::function<void(cAchievementsSystem&)> ways[] = {
      [](cAchievementsSystem& s) { s.reportProgress("trigger", 1); },
      [](cAchievementsSystem& s) {
        s.addAchievementName("trigger");
        // Called directly to bring the delegates up to date without opening the profile again.
        s.onProfileLoaded();
      },
  };
  for (const auto& way : ways) {
    RemovingDelegate remover(*m_system);
    m_system->addDelegate("aa", &remover);
    // Comes after "aa" both by name and by order of adding, so it is still waiting for its call
    // when the remover deletes it.
    m_system->addDelegate("zz", new RecordingDelegate());
    way(*m_system);
    EXPECT_EQ(m_system->removeDelegate("zz"), nullptr);
    ASSERT_FALSE(remover.seen.empty());
    // Compares only the beginning, because the value differs with the way taken: a reported one or
    // one read from the profile.
    EXPECT_EQ(remover.seen.back().rfind("trigger=", 0), 0u);
    // The remover dies at the end of this pass, so the system must not keep its pointer.
    m_system->removeDelegate("aa");
  }
}

TEST_F(Achievements, NamesFromXml) {
  const std::string text = "<a><items><z name=\"Last\"/><b name=\"First\"/><b/></items></a>";
  Engine::cXML doc(text.data(), text.size());
  m_system->addAchievementName("old");
  m_system->loadAchievementNames(&doc);
  // Elements are read by element name, b before z, and within b in file order. A missing name
  // attribute gives an empty string, and "old" is gone because loading replaces the list.
  EXPECT_EQ(m_system->getAchievementNames(), (std::vector<std::string>{"First", "", "Last"}));
  const std::string bare = "<a><other/></a>";
  Engine::cXML none(bare.data(), bare.size());
  // A document without an items section empties the list too.
  m_system->loadAchievementNames(&none);
  EXPECT_TRUE(m_system->getAchievementNames().empty());
  // A null document must be accepted without a crash.
  m_system->loadAchievementNames(nullptr);
}

}  // namespace
