// The per-frame shortcuts of the engine core: remembered component look-ups, per-hook lists of components
// and cached world matrices. Each must give exactly the answers of the plain walk it replaces.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Engine.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// An interface that does not derive from Component, so a look-up by this type has to be resolved
// from the object's dynamic type.
class Clickable {
 public:
  virtual ~Clickable() = default;
  virtual int Click() = 0;
};

class Plain : public Component {};
class Absent : public Component {};

class Button;
// Written in a Button's OnDestroy with the answer a look-up gives at that moment. A later look-up
// must agree with it, which fails if the dying Button can still find itself.
Button* seenByDyingButton = nullptr;

// A behaviour with a second, non-Component base, so the interface pointer differs from the object's.
class Button : public Behaviour, public Clickable {
 public:
  int Click() override { return 1; }
  void OnDestroy() override { seenByDyingButton = gameObject()->GetComponent<Button>(); }
};

// Borrowed pointers to one panel and its parts. A case's change may destroy some of them, so
// afterwards they serve for comparing addresses at most and must not be followed.
struct Widget {
  GameObject* parent;
  GameObject* child;
  Plain* plain;
  Button* first;
  Button* second;
};

using Ask = std::function<const void*(Widget&)>;

struct LookupCase {
  const char* what;
  Ask ask;
  // The result is a plain address, so look-ups for unrelated types fit one table. Both sides of a
  // comparison must point at the same base subobject.
  Ask expectedFirst;                    // answer before `change` (the answer that gets remembered)
  std::function<void(Widget&)> change;  // may be empty
  // Called only after the change has run, because it may have to fetch a component that the change
  // has just added.
  Ask expectedAfter;
};

class HotPathTest : public testsupport::EngineFixture {
 protected:
  Widget MakeWidget() {
    auto& parent = scene().CreateObject("Panel");
    auto& child = scene().CreateObject("Label", &parent.transform());
    // The attach order Plain, Button, Button is what the cases rely on: Component finds the Plain,
    // and once that is gone, the first Button. Braced initialisers run left to right, so the calls
    // keep this order.
    Widget w{&parent, &child, parent.AddComponent<Plain>(), parent.AddComponent<Button>(),
             parent.AddComponent<Button>()};
    Step();
    return w;
  }
};

// The cast has to happen before the type is erased: it moves the pointer to the Clickable part.
// Returning b itself would give the Button's address, which the interface look-up does not return.
const void* Clicky(Button* b) { return static_cast<Clickable*>(b); }

TEST_F(HotPathTest, RememberedLookUpsGiveTheAnswersOfAFreshScan) {
  const std::vector<LookupCase> cases = {
      {"exact type is the first in attach order", [](Widget& w) { return w.parent->GetComponent<Button>(); },
       [](Widget& w) { return w.first; }, nullptr, [](Widget& w) { return w.first; }},
      {"a base class finds the first that derives from it",
       [](Widget& w) { return w.parent->GetComponent<Behaviour>(); }, [](Widget& w) { return w.first; }, nullptr,
       [](Widget& w) { return w.first; }},
      {"the root base finds the very first", [](Widget& w) { return w.parent->GetComponent<Component>(); },
       [](Widget& w) { return w.plain; }, nullptr, [](Widget& w) { return w.plain; }},
      {"an interface gives the interface's address", [](Widget& w) { return w.parent->GetComponent<Clickable>(); },
       [](Widget& w) { return Clicky(w.first); }, nullptr, [](Widget& w) { return Clicky(w.first); }},
      {"an absent type is found once added", [](Widget& w) { return w.parent->GetComponent<Absent>(); },
       [](Widget&) { return nullptr; }, [](Widget& w) { w.parent->AddComponent<Absent>(); },
       [](Widget& w) { return w.parent->components().back().get(); }},
      {"a removed component is no longer found", [](Widget& w) { return w.parent->GetComponent<Component>(); },
       [](Widget& w) { return w.plain; }, [](Widget& w) { Engine::Get().DestroyNow(*w.plain); },
       [](Widget& w) { return w.first; }},
      {"a component is skipped from the moment it is marked destroyed",
       [](Widget& w) { return w.parent->GetComponent<Button>(); }, [](Widget& w) { return w.first; },
       [](Widget& w) { Engine::Get().DestroyNow(*w.first); }, [](Widget&) { return seenByDyingButton; }},
      {"in parent, through the child's own miss", [](Widget& w) { return w.child->GetComponentInParent<Clickable>(); },
       [](Widget& w) { return Clicky(w.first); }, [](Widget& w) { w.child->AddComponent<Button>(); },
       [](Widget& w) { return Clicky(w.child->GetComponents<Button>().at(0)); }},
      {"in parent skips an inactive parent", [](Widget& w) { return w.child->GetComponentInParent<Plain>(); },
       [](Widget& w) { return w.plain; }, [](Widget& w) { w.parent->SetActive(false); },
       [](Widget&) { return nullptr; }},
      {"in children finds what a child gains", [](Widget& w) { return w.parent->GetComponentInChildren<Absent>(); },
       [](Widget&) { return nullptr; }, [](Widget& w) { w.child->AddComponent<Absent>(); },
       [](Widget& w) { return w.child->components().back().get(); }},
  };
  // The first question makes the engine scan and remember, the second gets the remembered answer.
  // The change must then make that memory invalid, or the third question would return a stale
  // component or a stale miss. A new widget per case keeps one case's changes from the next.
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    Widget w = MakeWidget();
    EXPECT_EQ(c.ask(w), c.expectedFirst(w));
    EXPECT_EQ(c.ask(w), c.expectedFirst(w));  // now from the table
    if (c.change) c.change(w);
    const void* expected = c.expectedAfter(w);
    EXPECT_EQ(c.ask(w), expected);
    EXPECT_EQ(c.ask(w), expected);
  }
}

TEST_F(HotPathTest, GetComponentsListsLiveMatchesInAttachOrderAfterARememberedMiss) {
  Widget w = MakeWidget();
  EXPECT_TRUE(w.parent->GetComponents<Absent>().empty());
  auto* late = w.parent->AddComponent<Absent>();
  // The earlier empty answer was for this same type, so a miss kept past AddComponent would hide
  // the new component here.
  EXPECT_EQ(w.parent->GetComponents<Absent>(), std::vector<Absent*>{late});
  EXPECT_EQ(w.parent->GetComponents<Button>(), (std::vector<Button*>{w.first, w.second}));
  Destroy(w.first);
  Step();
  EXPECT_EQ(w.parent->GetComponents<Button>(), std::vector<Button*>{w.second});
}

TEST_F(HotPathTest, RefsToLookedUpComponentsReadNullAfterDestroyAndAfterUnload) {
  engine_->RegisterScene("Track", [](Scene& s) { s.CreateObject("Gate").AddComponent<Button>(); });
  engine_->LoadSceneNow("Track");
  GameObject* gate = GameObject::Find("Gate");
  Ref<Button> cached(gate->GetComponent<Button>());
  ASSERT_TRUE(cached);
  Destroy(cached.get());
  Step();
  EXPECT_FALSE(cached);
  // The object outlives its component, so this asks the same GameObject again after it had
  // remembered the Button.
  EXPECT_EQ(gate->GetComponent<Button>(), nullptr);

  engine_->LoadSceneNow("Track");
  Ref<Button> again(GameObject::Find("Gate")->GetComponent<Button>());
  ASSERT_TRUE(again);
  // The reload builds another Gate with a Button of the same type. The old reference must read
  // null and not pick up the replacement.
  engine_->LoadSceneNow("Track");
  EXPECT_FALSE(again);
  EXPECT_NE(GameObject::Find("Gate")->GetComponent<Button>(), nullptr);
}

Plain* seenByDyingAsker = nullptr;
class Asker : public Component {
 public:
  // Asks while the object is being torn down, when a remembered pointer to an already deleted
  // Plain would be dangling.
  ~Asker() override { seenByDyingAsker = gameObject()->GetComponent<Plain>(); }
};

TEST_F(HotPathTest, AnObjectTornDownWithoutDestroyForgetsItsLookUpsAsComponentsGo) {
  auto& obj = scene().CreateObject("Loose");
  Plain* plain = obj.AddComponent<Plain>();
  obj.AddComponent<Asker>();
  // Fills the memory with the Plain, so there is an entry that has to be forgotten during
  // teardown.
  ASSERT_EQ(obj.GetComponent<Plain>(), plain);
  // Starts from a non-null value, so the null expected below can come only from the Asker's
  // destructor having run and found nothing.
  seenByDyingAsker = plain;
  obj.DetachFromOwner().reset();  // components go in attach order: the Plain before the Asker asks
  EXPECT_EQ(seenByDyingAsker, nullptr);
}

// ---------------------------------------------------------------- per-hook lists

std::vector<std::string>* calls = nullptr;

// Overrides no hook itself, so a derived class is listed for exactly the hooks it overrides. Note
// follows calls without a null check, which is why these components belong in HookListTest.
class Noting : public Behaviour {
 public:
  void Note(const char* hook) { calls->push_back(gameObject()->name + "." + hook); }
};
class UpdateOnly : public Noting {
 public:
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  // Optional action run from inside Update, after the note, so a test can add or destroy objects
  // while the engine is walking its list.
  std::function<void()> onUpdate;
};
class FixedOnly : public Noting {
 public:
  void FixedUpdate() override { Note("Fixed"); }
};
class LateOnly : public Noting {
 public:
  void LateUpdate() override {
    Note("Late");
    // Throws after the note, so the call is recorded even when it fails.
    if (fail) throw std::runtime_error("late trouble");
  }
  bool fail = false;
};
class FailingUpdate : public Noting {
 public:
  void Update() override {
    Note("Update");
    throw std::runtime_error("update trouble");
  }
};

class HookListTest : public HotPathTest {
 protected:
  void SetUp() override {
    HotPathTest::SetUp();
    // Set after the base setup and cleared after the base teardown, so hooks run by either
    // teardown or a test's frames find a live list.
    calls = &seen;
  }
  void TearDown() override {
    HotPathTest::TearDown();
    calls = nullptr;
  }
  // One frame that runs exactly one fixed step.
  std::vector<std::string> Frame() {
    // Clearing first makes the result one frame's calls. The clock advances by one fixed step, so
    // a FixedUpdate appears once per frame in the lists below.
    seen.clear();
    clock_->Advance(Time::fixedDeltaTime);
    engine_->Frame();
    return seen;
  }
  std::vector<std::string> seen;
};

TEST_F(HookListTest, EachHookReachesItsOverridersInRegistrationOrderAndNothingElse) {
  auto* a = scene().CreateObject("A").AddComponent<UpdateOnly>();
  scene().CreateObject("Idle").AddComponent<Plain>();
  scene().CreateObject("F").AddComponent<FixedOnly>();
  scene().CreateObject("L").AddComponent<LateOnly>();
  scene().CreateObject("C").AddComponent<UpdateOnly>();
  Frame();  // starts them
  // Phases come first, fixed then update then late; inside a phase, creation order decides. Idle
  // overrides no hook and never shows up.
  const std::vector<std::string> steady{"F.Fixed", "A.Update", "C.Update", "L.Late"};
  EXPECT_EQ(Frame(), steady);
  EXPECT_EQ(Frame(), steady);

  // Switched off and on again, a component keeps its place.
  a->SetEnabled(false);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"F.Fixed", "C.Update", "L.Late"}));
  a->SetEnabled(true);
  EXPECT_EQ(Frame(), steady);

  // Mid-frame: one added waits for its Start; one destroyed at once is not called after.
  GameObject* c = GameObject::Find("C");
  // A runs before C, so C is destroyed after the pass has begun but before its turn, and must be
  // skipped. D joins during the same pass and gets its first Update a frame later.
  a->onUpdate = [&] {
    scene().CreateObject("D").AddComponent<UpdateOnly>();
    Engine::Get().DestroyNow(*c);
    a->onUpdate = nullptr;
  };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"F.Fixed", "A.Update", "L.Late"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"F.Fixed", "A.Update", "D.Update", "L.Late"}));

  // Queued destruction still lets it run the rest of its frame.
  Destroy(a->gameObject());
  EXPECT_EQ(Frame(), (std::vector<std::string>{"F.Fixed", "A.Update", "D.Update", "L.Late"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"F.Fixed", "D.Update", "L.Late"}));
}

TEST_F(HookListTest, AThrowingHookIsLoggedAndTheOthersAfterItStillRun) {
  scene().CreateObject("First").AddComponent<UpdateOnly>();
  scene().CreateObject("Bad").AddComponent<FailingUpdate>();
  scene().CreateObject("Worse").AddComponent<FailingUpdate>();
  auto* late = scene().CreateObject("Late").AddComponent<LateOnly>();
  late->fail = true;
  scene().CreateObject("Last").AddComponent<UpdateOnly>();
  Frame();
  // Late was created before Last, yet its hook comes after, because the Update pass finishes
  // before LateUpdate begins. Two throwing components in a row show that the pass resumes more
  // than once, and the repeated frame shows that a failure does not take a component off its list.
  const std::vector<std::string> expected{"First.Update", "Bad.Update", "Worse.Update", "Last.Update", "Late.Late"};
  EXPECT_EQ(Frame(), expected);
  EXPECT_EQ(Frame(), expected);
  EXPECT_TRUE(Logged("update trouble"));
  // The log names the object and the hook, so the second failure in a pass can be told from the
  // first.
  EXPECT_TRUE(Logged("Worse (Update)"));
  EXPECT_TRUE(Logged("Late (LateUpdate)"));
}

// ---------------------------------------------------------------- world matrices

// The walk every world value was made with before it was cached.
Affine2 UncachedLocal(const Transform& t) {
  float rz = t.localEulerAngles.z * kDeg2Rad;
  // Turning about y shrinks x by the cosine, so 180 degrees gives -1 and mirrors; turning about x
  // does the same to y. Flips thus fit a flat matrix without a third axis.
  float sx = t.localScale.x * std::cos(t.localEulerAngles.y * kDeg2Rad);
  float sy = t.localScale.y * std::cos(t.localEulerAngles.x * kDeg2Rad);
  float cs = std::cos(rz), sn = std::sin(rz);
  // The first pair is where the x axis lands, the second where the y axis lands, then the offset.
  // Scale 2 with a z turn of 90 gives about (0, 2) and (-2, 0).
  return {cs * sx, sn * sx, -sn * sy, cs * sy, t.localPosition.x, t.localPosition.y};
}
Affine2 UncachedWorld(const Transform& t) {
  Affine2 m = UncachedLocal(t);
  // Each ancestor goes on the left, so a point passes through the local matrix first and the root
  // last. Float products depend on grouping, so another order could change the last digits and
  // fail the exact comparison.
  for (const Transform* p = t.parent(); p; p = p->parent()) m = UncachedLocal(*p) * m;
  return m;
}
Vector3 UncachedPosition(const Transform& t) {
  // The local point goes through the parent's matrix; the object's own turn and scale do not
  // affect where it sits. A root has no parent matrix, so its local values are already the answer.
  Vector2 p = t.parent() ? UncachedWorld(*t.parent()).Apply({t.localPosition.x, t.localPosition.y})
                         : Vector2{t.localPosition.x, t.localPosition.y};
  float z = t.localPosition.z;
  // Depth is a plain sum up the chain. In the test below the child starts at 1 + 0.5 + 0.25 =
  // 1.75, and once the grandparent's z is -3 it becomes -1.5.
  for (const Transform* q = t.parent(); q; q = q->parent()) z += q->localPosition.z;
  return {p.x, p.y, z};
}

void ExpectSameAsUncached(const Transform& t) {
  Affine2 cached = t.LocalToWorld(), plain = UncachedWorld(t);
  // Compared exactly, not within a tolerance: the cached value must come from the same float
  // operations in the same order as the walk.
  EXPECT_EQ(cached.a, plain.a);
  EXPECT_EQ(cached.b, plain.b);
  EXPECT_EQ(cached.c, plain.c);
  EXPECT_EQ(cached.d, plain.d);
  EXPECT_EQ(cached.tx, plain.tx);
  EXPECT_EQ(cached.ty, plain.ty);
  EXPECT_EQ(t.position(), UncachedPosition(t));
  Vector3 euler = t.localEulerAngles, scale = t.localScale;
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    // Angles add up and scales multiply per component, from the child outwards, without being
    // wrapped or taken from the matrix. The child's first z angle is 12.5 - 71 + 33.3, about
    // -25.2.
    euler += p->localEulerAngles;
    scale = {scale.x * p->localScale.x, scale.y * p->localScale.y, scale.z * p->localScale.z};
  }
  EXPECT_EQ(t.eulerAngles(), euler);
  EXPECT_EQ(t.lossyScale(), scale);
}

TEST_F(HotPathTest, WorldValuesFollowEveryAncestorAndEqualTheUncachedWalk) {
  auto& grand = scene().CreateObject("Grand");
  auto& parent = scene().CreateObject("Parent", &grand.transform());
  auto& child = scene().CreateObject("Child", &parent.transform());
  auto& other = scene().CreateObject("Other");
  Transform& g = grand.transform();
  Transform& c = child.transform();
  g.localPosition = {3.3f, -1.7f, 0.25f};
  g.localEulerAngles = {0, 0, 33.3f};
  parent.transform().localPosition = {0.7f, 2.9f, 0.5f};
  parent.transform().localEulerAngles = {0, 180, -71.0f};
  parent.transform().localScale = {1.3f, 0.6f, 1};
  c.localPosition = {-4.1f, 0.37f, 1};
  c.localEulerAngles = {0, 0, 12.5f};
  other.transform().localEulerAngles = {0, 0, 99};
  // Reading the values here fills the caches, so the first change already has something stale to
  // expose.
  ExpectSameAsUncached(c);
  Vector3 before = c.position();

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool moves;  // the child's world position must differ afterwards
  };
  // The changes build on one another in the same tree, so their order matters: the new parent can
  // turn the child only after the reparenting above it. Some write a single component and others a
  // whole vector, and both kinds must be noticed.
  const std::vector<Change> changes = {
      {"grandparent turns", [&] { g.localEulerAngles.z += 17.1f; }, true},
      {"grandparent flips", [&] { g.localEulerAngles.x = 180; }, true},
      {"grandparent scales",
       [&] {
         g.localScale = {2.5f, 0.75f, 1};
       },
       true},
      {"grandparent moves", [&] { g.localPosition.x -= 8.2f; }, true},
      {"grandparent moves in depth", [&] { g.localPosition.z = -3; }, true},
      {"parent rewritten with the same values",
       [&] {
         parent.transform().localScale = {1.3f, 0.6f, 1};
       },
       false},
      {"reparented, keeping its world place", [&] { c.SetParent(&other.transform()); }, false},
      {"new parent turns", [&] { other.transform().localEulerAngles.z = 45; }, true},
      {"reparented, keeping its local values", [&] { c.SetParent(&parent.transform(), false); }, true},
      {"made a root", [&] { c.SetParent(nullptr, false); }, true},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    ExpectSameAsUncached(c);
    // A false entry just skips this check and does not claim that the position is identical; the
    // comparison with the uncached walk applies either way.
    if (change.moves) {
      EXPECT_NE(c.position(), before);
    }
    // Refreshed each round, so a change is measured against the state just before it and not
    // against the start.
    before = c.position();
    // The parent is checked even while the child hangs elsewhere. Reading it also fills its cache
    // again, ready for the next change.
    ExpectSameAsUncached(parent.transform());
  }
}

}  // namespace
