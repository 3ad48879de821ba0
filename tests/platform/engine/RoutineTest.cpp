/*
 * Tests how coroutines and delayed calls run on a Behaviour as engine frames go by. Host supplies
 * both: its routines log their stages in steps or count in ticks, and "Ping" stores the time of
 * each delayed call in pings. A test starts one, drives frames with Step or RunSeconds, then
 * compares these records. Starting a routine already runs it up to its first wait, before any
 * frame is stepped.
 */
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Host : public Behaviour {
 public:
  Host() {
    RegisterInvokable("Ping", [this] { pings.push_back(Time::time); });
  }
  std::vector<float> pings;
  std::vector<std::string> steps;

  Routine Countdown() {
    steps.push_back("start");
    co_await Wait(0.5f);
    steps.push_back("scaled");
    co_await WaitRealtime(1.0f);
    steps.push_back("realtime");
    co_await NextFrame();
    steps.push_back("frame");
    // The predicate reads ready through this each time it is asked, so a test can set the flag
    // later and the next frame goes on.
    co_await WaitUntil([this] { return ready; });
    steps.push_back("until");
    co_await Inner();
    steps.push_back("after inner");
  }
  Routine Inner() {
    steps.push_back("inner");
    co_await Wait(0.1f);
    steps.push_back("inner done");
  }
  Routine Failing() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  }
  // One tick comes from the start itself and one from each later frame: after Step(3), ticks is 4.
  Routine Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  bool ready = false;
  int ticks = 0;
};

class RoutineTest : public testsupport::EngineFixture {
 protected:
  Host& MakeHost() { return *scene().CreateObject("Host").AddComponent<Host>(); }
};

TEST_F(RoutineTest, StepsRunInOrderAndRunSynchronouslyUntilTheFirstWait) {
  Host& h = MakeHost();
  h.StartRoutine(h.Countdown());
  EXPECT_EQ(h.steps, std::vector<std::string>{"start"});
  RunSeconds(0.49);
  EXPECT_EQ(h.steps.size(), 1u);
  // 0.49 s and 0.02 s make 0.51 s, just past the 0.5 s wait.
  RunSeconds(0.02);
  EXPECT_EQ(h.steps.back(), "scaled");
  int frames = 0;
  while (h.steps.back() != "realtime" && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  Step();
  EXPECT_EQ(h.steps.back(), "frame");
  Step(5);
  EXPECT_EQ(h.steps.back(), "frame");
  h.ready = true;
  // One resume logs "until" and goes straight on into Inner, which logs "inner" before its own
  // wait.
  Step();
  EXPECT_EQ(h.steps.back(), "inner");
  RunSeconds(0.12);
  EXPECT_EQ(h.steps, (std::vector<std::string>{"start", "scaled", "realtime", "frame", "until", "inner",
                                               "inner done", "after inner"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealtimeWaits) {
  Host& scaled = MakeHost();
  Host& real = *scene().CreateObject("Real").AddComponent<Host>();
  // The host is passed as an argument, not captured: a coroutine keeps its parameters in its
  // frame, while the lambda object and its captures would be gone after this statement.
  scaled.StartRoutine([](Host& h) -> Routine {
    co_await Wait(1.0f);
    h.steps.push_back("scaled done");
  }(scaled));
  real.StartRoutine([](Host& h) -> Routine {
    co_await WaitRealtime(1.0f);
    h.steps.push_back("real done");
  }(real));
  Time::timeScale = 0;
  RunSeconds(2);
  EXPECT_TRUE(scaled.steps.empty());
  EXPECT_EQ(real.steps, std::vector<std::string>{"real done"});
  Time::timeScale = 1;
  RunSeconds(1.02);
  EXPECT_EQ(scaled.steps, std::vector<std::string>{"scaled done"});
}

TEST_F(RoutineTest, RoutinesStopWithTheirObjectAndOnRequest) {
  Host& h = MakeHost();
  auto handle = h.StartRoutine(h.Forever());
  Step(3);
  EXPECT_EQ(h.ticks, 4);
  EXPECT_TRUE(h.IsRunning(handle));
  h.gameObject()->SetActive(false);
  EXPECT_FALSE(h.IsRunning(handle));
  h.gameObject()->SetActive(true);
  Step(3);
  EXPECT_EQ(h.ticks, 4);  // not resumed by activation

  // Deactivation ended the earlier routine for good, so only these new ones add to the count.
  h.StartRoutine(h.Forever());
  auto second = h.StartRoutine(h.Forever());
  h.StopRoutine(second);
  Step(2);
  EXPECT_EQ(h.ticks, 4 + 2 + 2);  // both ran to their first wait; only the first goes on
  h.StopAllRoutines();
  Step(2);
  EXPECT_EQ(h.ticks, 8);

  h.StartRoutine(h.Forever());
  Destroy(h.gameObject());
  Step(3);  // the frame of a destroyed owner is dropped, nothing dangles
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithAWarning) {
  Host& h = MakeHost();
  h.gameObject()->SetActive(false);
  EXPECT_FALSE(h.StartRoutine(h.Forever()));
  EXPECT_TRUE(Logged("inactive"));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  Host& h = MakeHost();
  h.StartRoutine(h.Failing());
  h.StartRoutine(h.Forever());
  Step(3);
  EXPECT_TRUE(Logged("routine failed"));
  EXPECT_EQ(h.ticks, 4);
}

TEST_F(RoutineTest, DelayedCallsFollowScaledTimeAndCancel) {
  Host& h = MakeHost();
  h.Invoke("Ping", 0.5f);
  EXPECT_TRUE(h.IsInvoking("Ping"));
  RunSeconds(0.45);
  EXPECT_TRUE(h.pings.empty());
  Time::timeScale = 0;
  RunSeconds(2);
  EXPECT_TRUE(h.pings.empty());
  Time::timeScale = 1;
  // 0.45 s before the freeze and 0.1 s after it make 0.55 s of scaled time, past the 0.5 s delay.
  RunSeconds(0.1);
  ASSERT_EQ(h.pings.size(), 1u);
  EXPECT_FALSE(h.IsInvoking("Ping"));

  h.pings.clear();
  h.Invoke("Ping", 0.2f);
  h.CancelInvoke("Ping");
  RunSeconds(1);
  EXPECT_TRUE(h.pings.empty());
}

TEST_F(RoutineTest, RepeatingCallsRepeatAndGoOnWhileInactive) {
  Host& h = MakeHost();
  h.InvokeRepeating("Ping", 0.5f, 0.5f);
  h.gameObject()->SetActive(false);
  // Calls fall due at 0.5, 1.0, 1.5 and 2.0 s, so 2.01 s holds four.
  RunSeconds(2.01);
  EXPECT_EQ(h.pings.size(), 4u);
  h.CancelInvoke();
  RunSeconds(1);
  EXPECT_EQ(h.pings.size(), 4u);
}

TEST_F(RoutineTest, UnknownNameIsLoggedAndDestructionStopsCalls) {
  Host& h = MakeHost();
  h.Invoke("Nothing", 0);
  Step();
  EXPECT_TRUE(Logged("Nothing"));
  h.InvokeRepeating("Ping", 0.1f, 0.1f);
  Destroy(h.gameObject());
  RunSeconds(1);  // no call on a destroyed owner
}

}  // namespace
