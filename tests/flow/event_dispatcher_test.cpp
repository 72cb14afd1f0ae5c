#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/memory_store.hpp"
#include "engine/scene/scene.hpp"
#include "flow/event_dispatcher.hpp"

namespace {

using Observer::EventDispatcher;
using Observer::MakeCallback;

/// A receiver whose handlers write their name into a shared log.
class Recorder : public engine::Component {
public:
    // Held by shared pointer so that several recorders can write into one log, which shows the
    // order of calls across receivers. It also lets the log outlive a recorder that is destroyed.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::string name = "r";
    void A() { log->push_back(name + ".A"); }
    void B() { log->push_back(name + ".B"); }
    void WithParam(const std::any* param) {
        // The pointer form of any_cast yields null for a value of another type instead of
        // throwing, so a missing argument and one that isn't an int both log ".none".
        log->push_back(param != nullptr && std::any_cast<int>(param) != nullptr
                           ? name + ".param " + std::to_string(*std::any_cast<int>(param))
                           : name + ".none");
    }
};

// Owns a scene whose services carry an in-memory store. The scene dies with the fixture, so
// references taken from it must not be used after the test's scope ends.
struct BusFixture {
    BusFixture() : scene(Services()) {}
    static engine::Services Services() {
        engine::Services services;
        services.store = std::make_unique<engine::MemoryStore>();
        return services;
    }
    Recorder& AddRecorder(const std::string& name,
                          std::shared_ptr<std::vector<std::string>> log = nullptr) {
        Recorder& recorder = scene.CreateObject(name).AddComponent<Recorder>();
        recorder.name = name;
        // Without a shared log the recorder keeps the one it made for itself.
        if (log) recorder.log = std::move(log);
        return recorder;
    }
    // Not a plain getter: the first call creates the dispatcher, so a test that checks for its
    // absence must ask HasInstance before calling this.
    EventDispatcher& Bus() { return EventDispatcher::Instance(scene); }

    engine::Scene scene;
};

TEST(EventBus, InstanceIsMadeOnFirstUseAsANamedSceneObject) {
    BusFixture f;
    EXPECT_FALSE(EventDispatcher::HasInstance(f.scene));
    EventDispatcher& bus = f.Bus();
    EXPECT_TRUE(EventDispatcher::HasInstance(f.scene));
    EXPECT_EQ(bus.Object().Name(), "Singleton - EventDispatcher");
    EXPECT_EQ(&f.Bus(), &bus) << "one dispatcher";
}

TEST(EventBus, PostingWithoutListenersDoesNothingAndAddsNoKey) {
    BusFixture f;
    f.Bus().PostEvent(EventID::Pause);
    // The result is -1 and not 0, which proves that the post did not insert an empty list for the
    // event.
    EXPECT_EQ(f.Bus().ListenerCount(EventID::Pause), -1);
}

TEST(EventBus, HandlersRunInRegistrationOrderAndDuplicatesRunTwice) {
    BusFixture f;
    Recorder& first = f.AddRecorder("ui");
    // Both recorders write to the first one's log, so a single vector holds the order across the
    // two receivers.
    Recorder& second = f.AddRecorder("game", first.log);
    Observer::RegisterListener(first, EventID::Win, MakeCallback(first, &Recorder::A));
    Observer::RegisterListener(second, EventID::Win, MakeCallback(second, &Recorder::A));
    Observer::RegisterListener(first, EventID::Win, MakeCallback(first, &Recorder::A));
    Observer::RegisterListener(first, EventID::Lost, MakeCallback(first, &Recorder::B));
    // Posted through the second recorder, yet the first one's handlers run as well: the component
    // passed in leads to the dispatcher and does not filter the listeners. The Lost handler stays
    // silent because its event differs.
    Observer::PostEvent(second, EventID::Win);
    EXPECT_EQ(*first.log, (std::vector<std::string>{"ui.A", "game.A", "ui.A"}));
}

TEST(EventBus, RemoveTakesTheLastEqualRegistration) {
    BusFixture f;
    Recorder& r = f.AddRecorder("r");
    EventDispatcher& bus = f.Bus();
    bus.RegisterListener(EventID::Pause, MakeCallback(r, &Recorder::A));
    bus.RegisterListener(EventID::Pause, MakeCallback(r, &Recorder::B));
    bus.RegisterListener(EventID::Pause, MakeCallback(r, &Recorder::A));
    // The list is A, B, A. Taking out the last equal entry leaves A, B, whereas taking out the
    // first would leave B, A, so the expected log tells the two apart.
    bus.RemoveListener(EventID::Pause, MakeCallback(r, &Recorder::A));
    bus.PostEvent(EventID::Pause);
    EXPECT_EQ(*r.log, (std::vector<std::string>{"r.A", "r.B"}));
    r.log->clear();
    // Two removals that match nothing: the first has the right event and receiver but another
    // handler, the second names an event that has no key.
    bus.RemoveListener(EventID::Pause, MakeCallback(r, &Recorder::WithParam));
    bus.RemoveListener(EventID::Continue, MakeCallback(r, &Recorder::A));
    bus.PostEvent(EventID::Pause);
    EXPECT_EQ(*r.log, (std::vector<std::string>{"r.A", "r.B"})) << "no equal callback: unchanged";
}

TEST(EventBus, RemovingTheOnlyHandlerLeavesAnEmptyKeyUntilTheNextPost) {
    BusFixture f;
    Recorder& r = f.AddRecorder("r");
    EventDispatcher& bus = f.Bus();
    bus.RegisterListener(EventID::Restart, MakeCallback(r, &Recorder::A));
    bus.RemoveListener(EventID::Restart, MakeCallback(r, &Recorder::A));
    EXPECT_EQ(bus.ListenerCount(EventID::Restart), 0);
    // Removal leaves the key with a count of 0, and it is this post that finds the list empty and
    // drops the key, taking the count to -1.
    bus.PostEvent(EventID::Restart);
    EXPECT_TRUE(r.log->empty());
    EXPECT_EQ(bus.ListenerCount(EventID::Restart), -1);
    bus.RegisterListener(EventID::Revival, Observer::Callback{});
    EXPECT_EQ(bus.ListenerCount(EventID::Revival), 0) << "an empty callback adds only the key";
}

TEST(EventBus, CallbacksAreEqualBySameReceiverAndSameHandler) {
    BusFixture f;
    Recorder& r = f.AddRecorder("r");
    Recorder& s = f.AddRecorder("s");
    EXPECT_TRUE(MakeCallback(r, &Recorder::A) == MakeCallback(r, &Recorder::A));
    EXPECT_FALSE(MakeCallback(r, &Recorder::A) == MakeCallback(r, &Recorder::B));
    EXPECT_FALSE(MakeCallback(r, &Recorder::A) == MakeCallback(s, &Recorder::A));
    // Each lambda expression has its own type, so lambdas can't be compared with one another. The
    // name given with the receiver stands in for the handler, and a removal can therefore pass an
    // empty lambda under the same name.
    EXPECT_TRUE(MakeCallback(r, "pause", [] {}) == MakeCallback(r, "pause", [] {}));
    EXPECT_FALSE(MakeCallback(r, "pause", [] {}) == MakeCallback(r, "win", [] {}));
    EXPECT_FALSE(MakeCallback(r, "pause", [] {}) == MakeCallback(s, "pause", [] {}));
}

TEST(EventBus, APostRunsTheListAsItWasWhenItBegan) {
    BusFixture f;
    Recorder& r = f.AddRecorder("r");
    EventDispatcher& bus = f.Bus();
    // In the first post the list is "adds B", "removes", "after". B is appended and "after" is
    // taken out while it runs, yet "after" still runs and B does not, which gives r.A, after. The
    // second post starts from "adds B", "removes", B and gives r.A, r.B. It also registers another
    // B, which stays silent in that post.
    bus.RegisterListener(EventID::Win, MakeCallback(r, "adds B", [&] {
                             r.A();
                             bus.RegisterListener(EventID::Win, MakeCallback(r, &Recorder::B));
                         }));
    bus.RegisterListener(EventID::Win, MakeCallback(r, "removes", [&] {
                             bus.RemoveListener(EventID::Win, MakeCallback(r, "after", [] {}));
                         }));
    bus.RegisterListener(EventID::Win,
                         MakeCallback(r, "after", [&] { r.log->push_back("after"); }));
    bus.PostEvent(EventID::Win);
    EXPECT_EQ(*r.log, (std::vector<std::string>{"r.A", "after"}));
    r.log->clear();
    bus.PostEvent(EventID::Win);
    EXPECT_EQ(*r.log, (std::vector<std::string>{"r.A", "r.B"}))
        << "changes show from the next post";
}

TEST(EventBus, HandlersMayPostNestedEventsAndReceiveTheArgument) {
    BusFixture f;
    Recorder& r = f.AddRecorder("r");
    EventDispatcher& bus = f.Bus();
    bus.RegisterListener(EventID::Lost, MakeCallback(r, "nest", [&] {
                             r.log->push_back("lost");
                             // The nested post runs to its end before this call returns, so the
                             // log shows "r.none" between "lost" and "lost done".
                             Observer::PostEvent(r, EventID::GameOver);
                             r.log->push_back("lost done");
                         }));
    bus.RegisterListener(EventID::GameOver, MakeCallback(r, &Recorder::WithParam));
    Observer::PostEvent(r, EventID::Lost);
    const std::any five = 5;
    // The argument travels as a pointer to the caller's std::any, which stays alive in this scope
    // for the whole post.
    Observer::PostEvent(r, EventID::GameOver, &five);
    EXPECT_EQ(*r.log, (std::vector<std::string>{"lost", "r.none", "lost done", "r.param 5"}));
}

TEST(EventBus, AnExceptionInAHandlerEndsThePost) {
    BusFixture f;
    Recorder& r = f.AddRecorder("r");
    EventDispatcher& bus = f.Bus();
    bus.RegisterListener(EventID::Pause, MakeCallback(r, &Recorder::A));
    // Sits between A and B so that the log shows where the post stopped: A ran before the throw, B
    // never did, and the exception reaches the code that posted.
    bus.RegisterListener(EventID::Pause,
                         MakeCallback(r, "throws", [] { throw std::runtime_error("handler"); }));
    bus.RegisterListener(EventID::Pause, MakeCallback(r, &Recorder::B));
    EXPECT_THROW(bus.PostEvent(EventID::Pause), std::runtime_error);
    EXPECT_EQ(*r.log, (std::vector<std::string>{"r.A"}));
}

TEST(EventBus, ASecondDispatcherDestroysItsOwnObject) {
    BusFixture f;
    Recorder& r = f.AddRecorder("r");
    EventDispatcher& first = f.Bus();
    first.RegisterListener(EventID::Win, MakeCallback(r, &Recorder::A));
    engine::GameObject& placed = f.scene.CreateObject("Placed dispatcher");
    // The extra component has its own object destroyed while it is being added, with no frame in
    // between. The first dispatcher stays the instance and keeps its listeners.
    placed.AddComponent<EventDispatcher>();
    EXPECT_TRUE(placed.IsDestroyed());
    EXPECT_EQ(&f.Bus(), &first);
    f.Bus().PostEvent(EventID::Win);
    EXPECT_EQ(*r.log, (std::vector<std::string>{"r.A"})) << "the first keeps its registrations";
}

TEST(EventBus, DestroyingTheDispatcherClearsEveryRegistration) {
    BusFixture f;
    Recorder& r = f.AddRecorder("r");
    Observer::RegisterListener(r, EventID::Win, MakeCallback(r, &Recorder::A));
    f.Bus().Object().Destroy();
    EXPECT_FALSE(EventDispatcher::HasInstance(f.scene));
    Observer::PostEvent(r, EventID::Win);
    EXPECT_TRUE(EventDispatcher::HasInstance(f.scene)) << "a post makes a fresh dispatcher";
    EXPECT_EQ(f.Bus().ListenerCount(EventID::Win), -1);
    EXPECT_TRUE(r.log->empty());
}

TEST(EventBus, AHandlerOfADestroyedComponentIsNotCalled) {
    BusFixture f;
    Recorder& gone = f.AddRecorder("gone");
    // Sharing the log matters here: a wrong call to the destroyed recorder would show up as
    // "gone.A" in the log that is checked. After the frame step the reference `gone` must not be
    // used any more, so the check reads the log through `kept`.
    Recorder& kept = f.AddRecorder("kept", gone.log);
    Observer::RegisterListener(gone, EventID::Continue, MakeCallback(gone, &Recorder::A));
    Observer::RegisterListener(kept, EventID::Continue, MakeCallback(kept, &Recorder::A));
    gone.Object().Destroy();
    f.scene.Step();  // its memory is freed at the end of the frame
    Observer::PostEvent(kept, EventID::Continue);
    EXPECT_EQ(*kept.log, (std::vector<std::string>{"kept.A"}));
}

TEST(EventBus, EachSceneHasADispatcherOfItsOwn) {
    BusFixture first;
    BusFixture second;
    Recorder& r = first.AddRecorder("r");
    Recorder& other = second.AddRecorder("other", r.log);
    Observer::RegisterListener(r, EventID::Win, MakeCallback(r, &Recorder::A));
    Observer::RegisterListener(other, EventID::Win, MakeCallback(other, &Recorder::A));
    EXPECT_NE(&first.Bus(), &second.Bus());
    Observer::PostEvent(r, EventID::Win);
    EXPECT_EQ(*r.log, (std::vector<std::string>{"r.A"})) << "a post reaches its own scene only";
    first.Bus().Object().Destroy();
    EXPECT_FALSE(EventDispatcher::HasInstance(first.scene));
    EXPECT_EQ(second.Bus().ListenerCount(EventID::Win), 1) << "the other scene keeps its bus";
}

}  // namespace
