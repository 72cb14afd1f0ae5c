#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/single_instance.hpp"
#include "engine_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using engine_test::Recorder;
using engine_test::SceneFixture;
using Log = std::vector<std::string>;

TEST(SceneLifecycle, CreatesBeforeStartsStartsBeforeUpdatesAndLateComersWait) {
    SceneFixture f;
    // A's creation step makes another object, as a pool holder does: still a create.
    GameObject& a = f.scene.CreateObject("A");
    // The set-up callback has to run before the creation step, or the onCreate hook would be
    // installed too late to make A2. The recorder logs its own entry before calling the hook,
    // hence "create:A" before "create:A2".
    f.Record(a, "A", [&f](Recorder& r) {
        r.onCreate = [&f](Recorder&) { f.Record(f.scene.CreateObject("A2"), "A2"); };
    });
    GameObject& b = f.scene.CreateObject("B");
    // B goes inactive before its recorder is attached, so the recorder still gets its create step
    // but no start or update until the third frame.
    b.SetActive(false);
    f.Record(b, "B");
    GameObject& c = f.scene.CreateObject("C");
    // C's hook runs in every frame, so without this flag each update would add another D. The
    // hooks hold references to these locals, which therefore have to outlive the steps below.
    bool added = false;
    f.Record(c, "C", [&](Recorder& r) {
        r.onUpdate = [&](Recorder& self) {
            if (!added) f.Record(self.Object(), "D");
            added = true;
        };
    });

    f.scene.Step();
    f.log.push_back("-- frame 2");
    f.scene.Step();
    f.log.push_back("-- B activated");
    b.SetActive(true);
    f.scene.Step();

    // clang-format off
    const Log expected = {
        "create:A", "create:A2", "create:B", "create:C",           // the build
        "start:A", "start:A2", "start:C",                          // B is inactive
        "update:A", "update:A2", "update:C", "create:D",           // D made in C's update
        "-- frame 2",
        "start:D", "update:A", "update:A2", "update:C", "update:D",
        "-- B activated", "enable:B",
        "start:B", "update:A", "update:A2", "update:B", "update:C", "update:D"};
    // clang-format on
    EXPECT_EQ(f.log, expected);
}

// Late updates see the frame's outcome: they run after the routines that resumed in it.
class LatePhase : public engine::Component {
public:
    // Borrowed from the fixture. It is set in the AddComponent callback, because the steps use it
    // without a null check.
    Log* log = nullptr;
    void OnStart() override { StartRoutine(Ticks()); }
    void OnUpdate() override { log->push_back("update"); }
    void OnLateUpdate() override { log->push_back("late"); }
    bool TakesLateStep() const override { return true; }

private:
    // The wait comes before the log line, so the routine started in frame 1 adds its first entry
    // in frame 2. The loop has no exit of its own.
    engine::Routine Ticks() {
        for (;;) {
            co_await engine::NextFrame();
            log->push_back("routine");
        }
    }
};

// A component that only holds data: the scene never steps it.
class DataOnly : public engine::Component {
public:
    Log* log = nullptr;
    // Answering false leaves out the start step as well as the updates; the expected log has
    // neither "data start" nor "data update".
    bool TakesFrameSteps() const override { return false; }
    void OnStart() override { log->push_back("data start"); }
    void OnUpdate() override { log->push_back("data update"); }
};

TEST(SceneLifecycle, LateUpdatesRunAfterTheFramesRoutinesAndDataTakesNoSteps) {
    SceneFixture f;
    f.scene.CreateObject("Data").AddComponent<DataOnly>(
        [&f](DataOnly& data) { data.log = &f.log; });
    f.scene.CreateObject("Late").AddComponent<LatePhase>(
        [&f](LatePhase& phase) { phase.log = &f.log; });
    f.scene.Step();
    f.scene.Step();
    // Frame 1 gives "update", "late", as the routine is still waiting. Frame 2 gives "update",
    // "routine", "late", which places the resumed routine between the two kinds of update.
    const Log expected = {"update", "late", "update", "routine", "late"};
    EXPECT_EQ(f.log, expected);
}

TEST(SceneLifecycle, EnableAndDisableFollowActivityInTheHierarchy) {
    SceneFixture f;
    GameObject& p = f.scene.CreateObject("P");
    GameObject& q = f.scene.CreateObject("Q", &p);
    GameObject& q2 = f.scene.CreateObject("Q2", &q);
    GameObject& r = f.scene.CreateObject("R");
    q2.SetActive(false);
    r.SetActive(false);
    f.Record(p, "P");
    f.Record(q, "Q");
    f.Record(q2, "Q2");
    // Drops the create entries, so the expected list can begin with the first marker.
    f.TakeLog();

    // The marker is pushed before the action runs, so the callbacks an action causes stand below
    // its name in the log.
    auto act = [&f](const std::string& what, const std::function<void()>& action) {
        f.log.push_back("-- " + what);
        action();
    };
    // The parent hears of it before the child. Q2 was already off by its own flag, so nothing
    // changes for it and it logs nothing.
    act("P off", [&] { p.SetActive(false); });
    // Sets Q2's own flag while its effective state stays inactive, so there is no callback now.
    // The flag is remembered: "P on" then enables Q2 too.
    act("Q2 on under inactive P", [&] { q2.SetActive(true); });
    EXPECT_TRUE(q2.ActiveSelf());
    EXPECT_FALSE(q2.ActiveInHierarchy());
    act("P on", [&] { p.SetActive(true); });
    act("Q under inactive R", [&] { q.SetParent(&r); });
    act("Q to the root", [&] { q.SetParent(nullptr); });
    // The second call changes nothing, so one pair of disable entries is expected, not two.
    act("Q off twice", [&] {
        q.SetActive(false);
        q.SetActive(false);
    });

    // clang-format off
    const Log expected = {
        "-- P off", "disable:P", "disable:Q",
        "-- Q2 on under inactive P",
        "-- P on", "enable:P", "enable:Q", "enable:Q2",
        "-- Q under inactive R", "disable:Q", "disable:Q2",
        "-- Q to the root", "enable:Q", "enable:Q2",
        "-- Q off twice", "disable:Q", "disable:Q2"};
    // clang-format on
    EXPECT_EQ(f.log, expected);
}

TEST(SceneLifecycle, ADisableStepThatDestroysASiblingLeavesTheRestInOrder) {
    SceneFixture f;
    GameObject& p = f.scene.CreateObject("P");
    GameObject& a = f.scene.CreateObject("A", &p);
    GameObject& b = f.scene.CreateObject("B", &p);
    GameObject& c = f.scene.CreateObject("C", &p);
    // B is destroyed while P's deactivation is still going through its children. B then gets a
    // destroy entry and no disable, and C, next in line, must not be skipped because the list
    // changed.
    f.Record(a, "A", [&b](Recorder& r) { r.onDisable = [&b](Recorder&) { b.Destroy(); }; });
    f.Record(b, "B");
    f.Record(c, "C");
    f.TakeLog();

    p.SetActive(false);
    EXPECT_EQ(f.TakeLog(), (Log{"disable:A", "destroy:B", "disable:C"}));
    p.SetActive(true);
    EXPECT_EQ(f.TakeLog(), (Log{"enable:A", "enable:C"}));
}

TEST(SceneHierarchy, ActiveFlagsParentsAndChildren) {
    SceneFixture f;
    GameObject& root = f.scene.CreateObject("root");
    GameObject& mid = f.scene.CreateObject("mid", &root);
    GameObject& leaf = f.scene.CreateObject("leaf", &mid);
    GameObject& other = f.scene.CreateObject("other", &root);
    // Turns off mid alone. Its child leaf keeps its own flag but becomes inactive in the
    // hierarchy, while other, a sibling, is untouched.
    mid.SetActive(false);

    struct Row {
        const GameObject* object;
        bool self;
        bool inHierarchy;
    };
    for (const Row& row : {Row{&root, true, true}, Row{&mid, false, false}, Row{&leaf, true, false},
                           Row{&other, true, true}}) {
        // The rows share the same two checks, so the name is what tells them apart in a failure.
        SCOPED_TRACE(row.object->Name());
        EXPECT_EQ(row.object->ActiveSelf(), row.self);
        EXPECT_EQ(row.object->ActiveInHierarchy(), row.inHierarchy);
    }
    EXPECT_EQ(leaf.Parent(), &mid);
    EXPECT_EQ(root.Children(), (std::vector<GameObject*>{&mid, &other}));
    EXPECT_EQ(root.FindChild("other"), &other);

    // The moved child goes to the end of the new parent's list. It also becomes active at once,
    // since root is active and the inactive mid is no longer above it.
    leaf.SetParent(&root);
    EXPECT_TRUE(mid.Children().empty());
    EXPECT_EQ(root.Children(), (std::vector<GameObject*>{&mid, &other, &leaf}));
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    EXPECT_EQ(f.scene.Roots(), (std::vector<GameObject*>{&root}));
}

TEST(SceneHierarchy, WorldPositionThroughScaledParents) {
    SceneFixture f;
    GameObject& root = f.scene.CreateObject("root");
    root.SetLocalPosition({1.0f, 2.0f, 0.0f});
    root.SetLocalScale({2.0f, 3.0f, 1.0f});
    GameObject& child = f.scene.CreateObject("child", &root);
    child.SetLocalPosition({1.0f, 1.0f, 0.0f});
    child.SetLocalScale({0.5f, 0.5f, 1.0f});
    GameObject& grandchild = f.scene.CreateObject("grandchild", &child);
    grandchild.SetLocalPosition({2.0f, 2.0f, 0.0f});

    // A world position is the parent's position plus the parent's world scale times the local
    // position. For child that is 1 + 2 * 1 = 3 and 2 + 3 * 1 = 5. Child's world scale is (2 *
    // 0.5, 3 * 0.5) = (1, 1.5), so grandchild lies at 3 + 1 * 2 = 5 and 5 + 1.5 * 2 = 8. These
    // values are exact in float, so equality is usable here.
    EXPECT_EQ(child.WorldPosition(), (Vec3{3.0f, 5.0f, 0.0f}));
    EXPECT_EQ(grandchild.WorldPosition(), (Vec3{5.0f, 8.0f, 0.0f}));
    EXPECT_EQ(grandchild.WorldScale(), (Vec3{1.0f, 1.5f, 1.0f}));

    for (const Vec3 world :
         {Vec3{-1.0f, 4.0f, 0.0f}, Vec3{0.0f, 0.0f, 0.0f}, Vec3{12.25f, -7.5f, 0.0f}}) {
        // Setting a world position has to undo the parents' scale. For y = 4 the local value is (4
        // - 5) / 1.5, which has no exact float form, hence the tolerance in the checks below.
        grandchild.SetWorldPosition(world);
        const Vec3 back = grandchild.WorldPosition();
        EXPECT_NEAR(back.x, world.x, 1e-5f) << world.x << "," << world.y;
        EXPECT_NEAR(back.y, world.y, 1e-5f) << world.x << "," << world.y;
    }
    // Re-parenting keeps the local values, so the world position follows the new parent.
    grandchild.SetLocalPosition({2.0f, 2.0f, 0.0f});
    grandchild.SetParent(&root);
    EXPECT_EQ(grandchild.LocalPosition(), (Vec3{2.0f, 2.0f, 0.0f}));
    // Directly under root the sum is 1 + 2 * 2 = 5 and 2 + 3 * 2 = 8.
    EXPECT_EQ(grandchild.WorldPosition(), (Vec3{5.0f, 8.0f, 0.0f}));
}

TEST(SceneDestroy, HandlesReadAbsentAtOnceChildrenGoTooMemoryGoesAtFrameEnd) {
    SceneFixture f;
    GameObject& p = f.scene.CreateObject("P");
    GameObject& a = f.scene.CreateObject("A", &p);
    GameObject& b = f.scene.CreateObject("B", &p);
    GameObject& c = f.scene.CreateObject("C", &p);
    GameObject& d = f.scene.CreateObject("D", &c);
    GameObject& keep = f.scene.CreateObject("keep");
    f.Record(p, "P");
    // A's destroy step destroys its sibling while the parent is destroying its children.
    f.Record(a, "A", [&b](Recorder& r) { r.onDestroy = [&b](Recorder&) { b.Destroy(); }; });
    f.Record(b, "B");
    f.Record(c, "C");
    f.Record(d, "D");
    // A handle to a component two levels below P, to show that destroying P also reaches handles
    // to components, not just those to objects.
    const Ref<Recorder> onD = d.GetRef<Recorder>();
    f.Record(keep, "keep");
    f.scene.Step();
    f.TakeLog();

    // These handles do not keep their objects alive: the list still holds them when the memory is
    // found freed after the next step.
    const std::vector<Ref<GameObject>> gone = {p.Self(), a.Self(), b.Self(), c.Self(), d.Self()};
    Ref<GameObject> kept = keep.Self();
    p.Destroy();

    // Each parent comes before its children, and D follows C because it is C's child. B is reached
    // twice, by A's hook and by P's own pass, but is logged once.
    EXPECT_EQ(f.TakeLog(), (Log{"destroy:P", "destroy:A", "destroy:B", "destroy:C", "destroy:D"}));
    for (const Ref<GameObject>& ref : gone) {
        // Raw still reaches the name of an object whose handle reads absent. That works here
        // because the memory stays until the frame ends.
        SCOPED_TRACE(ref.Raw()->Name());
        EXPECT_FALSE(ref);
        EXPECT_FALSE(ref.ObjectWeak().expired()) << "freed before the end of the frame";
    }
    EXPECT_FALSE(onD);
    EXPECT_EQ(f.scene.Find("C"), nullptr);
    EXPECT_EQ(f.scene.Roots(), (std::vector<GameObject*>{&keep}));

    // The destruction happened between steps, so it is the end of this step that frees the
    // objects.
    f.scene.Step();
    for (const Ref<GameObject>& ref : gone)
        EXPECT_TRUE(ref.ObjectWeak().expired());
    EXPECT_TRUE(kept);
    EXPECT_EQ(f.TakeLog(), (Log{"update:keep"}));
}

TEST(SceneDestroy, ReferencesIntoADestroyedSceneReadAbsent) {
    // Held by pointer so that the scene can be destroyed while the handles below live on.
    auto scene = std::make_unique<engine::Scene>(engine_test::TestServices());
    GameObject& object = scene->CreateObject("box");
    Ref<GameObject> ref = object.Self();
    Ref<engine_test::Host> host = engine::RefTo(object.AddComponent<engine_test::Host>());
    ASSERT_TRUE(ref);
    scene.reset();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(host);
    EXPECT_EQ(host.Get(), nullptr);
}

TEST(SceneDestroy, StepsWithoutAStoreOrPlatform) {
    // Default services, with nothing filled in: creating an object and stepping must work without
    // them.
    engine::Services nothing;
    engine::Scene scene{std::move(nothing)};
    scene.CreateObject("only");
    scene.Step();
    EXPECT_EQ(scene.GetClock().FrameCount(), 1u);
}

// A component of which each scene has one, as the game's controllers are.
class OnePerScene : public engine::Component {
public:
    void OnCreate() override { engine::ClaimInstance(*this); }
};

TEST(SceneRegistry, EachSceneFindsItsOwnOneAndASecondCopyInTheSameSceneGoes) {
    engine::Scene first{engine_test::TestServices()};
    engine::Scene second{engine_test::TestServices()};
    EXPECT_EQ(first.Find<OnePerScene>(), nullptr);
    OnePerScene& mine = first.CreateObject("mine").AddComponent<OnePerScene>();
    OnePerScene& theirs = second.CreateObject("theirs").AddComponent<OnePerScene>();
    GameObject& copy = first.CreateObject("copy");
    copy.AddComponent<OnePerScene>();

    EXPECT_EQ(first.Find<OnePerScene>(), &mine);
    EXPECT_EQ(&second.Get<OnePerScene>(), &theirs);
    EXPECT_TRUE(copy.IsDestroyed());
    EXPECT_FALSE(second.Find("theirs")->IsDestroyed());

    // Once the holder is gone the place is free for a new one.
    mine.Object().Destroy();
    EXPECT_EQ(first.Find<OnePerScene>(), nullptr);
    OnePerScene& next = first.CreateObject("next").AddComponent<OnePerScene>();
    EXPECT_EQ(first.Find<OnePerScene>(), &next);
}

}  // namespace
