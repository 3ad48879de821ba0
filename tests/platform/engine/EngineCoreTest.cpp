/*
 * Runs small scenes through the engine and checks the order of callbacks, object lifetime, scaled
 * time, scene loading, instantiation, transforms and look-ups. Recorder components write their
 * lifecycle callbacks to a journal that points at the fixture's event list, while per-frame
 * callbacks are only counted. Tests change the scene, advance it with Step or RunSeconds, then
 * compare the list or counters. Several clear the list midway, so an expected list covers just
 * what came after the last clear.
 */
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

// Writes every callback it receives into the journal as "<name>.<callback>".
class Recorder : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Per-frame hooks are counted rather than journaled, so the expected event lists do not depend
  // on how many frames or fixed steps a test runs.
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int fixedUpdates = 0, updates = 0, lateUpdates = 0;

 private:
  void Note(const char* what) {
    // Without a journal the event is dropped, so a Recorder may still be called while no CoreTest
    // is active.
    if (journal) journal->push_back(gameObject()->name + "." + what);
  }
};

class Thrower : public Behaviour {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

class CoreTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    journal = &events;
  }
  void TearDown() override {
    // The base teardown comes first, while the journal still points at a live list, so callbacks
    // it may trigger have somewhere to go.
    EngineFixture::TearDown();
    journal = nullptr;
  }
  std::vector<std::string> events;
};

TEST_F(CoreTest, BuilderWiresEverythingBeforeAnyCallbackThenStartBeforeFirstUpdate) {
  engine_->RegisterScene("Test", [&](Scene& s) {
    auto& a = s.CreateObject("A");
    a.AddComponent<Recorder>();
    events.push_back("built A");
    auto& b = s.CreateObject("B", &a.transform());
    b.AddComponent<Recorder>();
    auto& hidden = s.CreateObject("Hidden", nullptr, false);
    hidden.AddComponent<Recorder>();
    events.push_back("built all");
  });
  engine_->LoadSceneNow("Test");
  // Awake and OnEnable come as a pair for A and then for its child B; B's Awake does not come
  // before A's OnEnable. Neither runs until the builder has returned, and Hidden, created
  // inactive, gets no callback at all.
  std::vector<std::string> expected{"built A", "built all", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"};
  EXPECT_EQ(events, expected);
  events.clear();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"A.Start", "B.Start"}));
  auto* a = GameObject::Find("A")->GetComponent<Recorder>();
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(a->lateUpdates, 1);

  // The inactive object wakes on its first activation only.
  events.clear();
  GameObject* hidden = GameObject::FindIncludingInactive("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
  hidden->SetActive(false);
  hidden->SetActive(true);
  Step();
  // The list has built up since the clear. Awake appears once despite two activations, and Start
  // waits for the Step, so switching off and on before that frame neither loses nor doubles it.
  EXPECT_EQ(events, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable", "Hidden.OnDisable",
                                              "Hidden.OnEnable", "Hidden.Start"}));
}

TEST_F(CoreTest, HidingAParentDisablesChildrenAndDestroyRunsAtEndOfFrame) {
  auto& parent = scene().CreateObject("P");
  auto& child = scene().CreateObject("C", &parent.transform());
  child.AddComponent<Recorder>();
  Step();
  events.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"C.OnDisable"}));
  parent.SetActive(true);
  // Drops the OnEnable caused by showing the parent again, so the list below holds only what
  // destruction adds.
  events.clear();

  Ref<GameObject> ref(&child);
  Destroy(&parent);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(events, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
  EXPECT_THROW(ref->SetActive(true), NullReferenceException);
}

TEST_F(CoreTest, DelayedDestroyFollowsScaledTime) {
  auto& obj = scene().CreateObject("Doomed");
  Ref<GameObject> ref(&obj);
  // The delay counts scaled seconds: 0.4 pass, the paused second adds nothing, and the last 0.2
  // bring the total to 0.6, beyond the 0.5 asked for.
  Destroy(&obj, 0.5f);
  RunSeconds(0.4);
  EXPECT_TRUE(ref);
  Time::timeScale = 0;
  RunSeconds(1.0);
  EXPECT_TRUE(ref);
  Time::timeScale = 1;
  RunSeconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  auto& obj = scene().CreateObject("Body");
  auto* r = obj.AddComponent<Recorder>();
  RunSeconds(1.0);
  // Fifty fixed steps per scaled second means 0.02 seconds a step. One step of slack allows for
  // where the frame boundaries fall; at half scale the same second gives about 25.
  EXPECT_NEAR(r->fixedUpdates, 50, 1);
  Time::timeScale = 0;
  int before = r->fixedUpdates;
  RunSeconds(1.0);
  EXPECT_EQ(r->fixedUpdates, before);
  EXPECT_EQ(Time::deltaTime, 0.0f);
  Time::timeScale = 0.5f;
  RunSeconds(1.0);
  EXPECT_NEAR(r->fixedUpdates - before, 25, 1);
}

TEST_F(CoreTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  // Bad is created before Good, so the exception is thrown ahead of the Update that must still be
  // reached.
  scene().CreateObject("Bad").AddComponent<Thrower>();
  auto* good = scene().CreateObject("Good").AddComponent<Recorder>();
  Step(3);
  EXPECT_EQ(good->updates, 3);
  EXPECT_TRUE(Logged("boom"));
}

TEST_F(CoreTest, RefsReadNullAfterSceneLoadAndPersistentObjectsSurvive) {
  engine_->RegisterScene("One", [](Scene& s) { s.CreateObject("Local"); s.CreateObject("Keeper"); });
  engine_->RegisterScene("Two", [](Scene& s) { s.CreateObject("Other"); });
  engine_->SetBuildList({"One", "Two"});
  engine_->LoadSceneNow("One");
  Ref<GameObject> local(GameObject::Find("Local"));
  Ref<GameObject> keeper(GameObject::Find("Keeper"));
  keeper->AddComponent<Recorder>();
  DontDestroyOnLoad(*keeper);
  int loads = 0;
  // Adds one only when the loaded scene is Two, so loads ends at 1 if the callback came exactly
  // once for it.
  engine_->AddSceneLoaded([&](Scene& s) { loads += s.name() == "Two"; });

  // The index refers to the build list set above, where One is 0 and Two is 1.
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");  // takes effect at the end of the frame
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(local);
  ASSERT_TRUE(keeper);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper.get());
  EXPECT_NE(GameObject::Find("Other"), nullptr);
}

TEST_F(CoreTest, AsyncLoadWaitsForActivation) {
  engine_->RegisterScene("Menu", [](Scene& s) { s.CreateObject("MenuRoot"); });
  auto op = SceneManager::LoadSceneAsync("Menu");
  op->allowSceneActivation = false;
  Step(10);
  EXPECT_FALSE(op->isDone);
  // While activation is held back, progress stops at 0.9 however many frames pass; one Step after
  // it is allowed completes the load.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(CoreTest, UnknownSceneIsLoggedAndNothingHappens) {
  SceneManager::LoadScene("Nowhere");
  // No build list was set in this test, so index 7 matches no scene either. Both requests leave
  // the active scene as it was.
  SceneManager::LoadScene(7);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  EXPECT_TRUE(Logged("Nowhere"));
}

TEST_F(CoreTest, InstantiateRunsAwakeAndEnableAtOnce) {
  Prefab prefab = [](Scene& s, Transform* parent) -> GameObject& {
    auto& root = s.CreateObject("Bike", parent);
    root.AddComponent<Recorder>();
    s.CreateObject("Wheel", &root.transform()).AddComponent<Recorder>();
    return root;
  };
  GameObject& copy = Instantiate(prefab, Vector3{3, 4, 0}, Vector3{0, 0, 90});
  // The list is already full when Instantiate returns, with no Step in between, and the root comes
  // before its child.
  EXPECT_EQ(events, (std::vector<std::string>{"Bike.Awake", "Bike.OnEnable", "Wheel.Awake", "Wheel.OnEnable"}));
  EXPECT_FLOAT_EQ(copy.transform().position().x, 3);
  EXPECT_EQ(copy.transform().childCount(), 1);
}

TEST_F(CoreTest, TransformHierarchy) {
  auto& parent = scene().CreateObject("P");
  parent.transform().localPosition = {10, 0, 1};
  parent.transform().localEulerAngles = {0, 0, 90};
  parent.transform().localScale = {2, 2, 1};
  auto& child = scene().CreateObject("C", &parent.transform());
  child.transform().localPosition = {1, 0, 2};
  // The child's local (1, 0) doubles to (2, 0), turns 90 degrees to (0, 2) and moves by the
  // parent's (10, 0) to (10, 2). Depth is neither turned nor scaled here: 1 + 2 = 3.
  Vector3 w = child.transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_FLOAT_EQ(w.z, 3);
  child.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
  EXPECT_NEAR(child.transform().position().y, 0, 1e-5);
  // Detaching keeps the world position by default, so the child stays at the origin it was just
  // moved to.
  child.transform().SetParent(nullptr);
  EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
  EXPECT_EQ(parent.transform().childCount(), 0);
  auto& grand = scene().CreateObject("G", &child.transform());
  // G now hangs below the detached child, so the old parent cannot find it; after reattaching, the
  // path C/G reaches it.
  EXPECT_EQ(parent.transform().Find("G"), nullptr);
  EXPECT_EQ(child.transform().Find("G"), &grand.transform());
  child.transform().SetParent(&parent.transform());
  EXPECT_EQ(parent.transform().Find("C/G"), &grand.transform());
  // A y rotation of 180 mirrors.
  parent.transform().localEulerAngles = {0, 180, 0};
  parent.transform().localScale = {1, 1, 1};
  // With the z turn reset and scale 1, the mirrored x of 1 becomes -1, and the parent's 10 makes
  // it 9.
  Vector3 mirrored = parent.transform().TransformPoint({1, 0, 0});
  EXPECT_NEAR(mirrored.x, 9, 1e-5);
}

TEST_F(CoreTest, FindByNameAndTag) {
  auto& a = scene().CreateObject("Coin");
  a.tag = "Coin";
  auto& b = scene().CreateObject("Coin2");
  b.tag = "Coin";
  scene().CreateObject("Coin3").tag = "Coin";
  GameObject::Find("Coin3")->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Coin"), &a);
  // Three objects carry the tag, but Coin3 is switched off and left out.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Coin").size(), 2u);
  EXPECT_EQ(GameObject::Find("Coin3"), nullptr);
}

}  // namespace
