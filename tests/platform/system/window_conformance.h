// The rules every backend's window keeps, checked on each backend through a
// harness that plays its host: the key-time rule at the pass boundary, close
// once, focus loss, an overflow that leaves no key held, one frame per
// refresh, a skipped frame's changes shown with the next, the frame and icon
// checks, the rest that lasts until an event, or an expose or close
// request, and the full-screen toggle. A backend's test file defines its
// harness and instantiates the suite with it:
//
//   struct MyHarness {
//       FakeClock clock;                        // the window's clock (a HostedClock
//                                               // where the host keeps real time)
//       WindowCore& Window();                   // made on `clock`
//       void Key(uint8_t code, bool down);      // the host reports a key now
//       void LoseFocus();  void Close();        // ... a focus loss, a close request
//       void Flood(int32_t events);             // ... more key events than anything holds
//       bool Holds(uint8_t code);               // the host's keyboard now
//       uint32_t Pixel(int32_t x, int32_t y);   // what is on screen at a frame pixel
//       int64_t PixelsSent();                   // pixels handed to the host so far
//       void Elapse(milliseconds);              // time passes for host and clock alike
//       static constexpr bool kRestsOnEvents;   // an event can end a rest here,
//       void KeyAt(uint8_t, bool, TimePoint);   // ... and one can be set up to come then
//       static constexpr bool kHoldsKeys;       // the host's keyboard holds what Key
//                                               // pressed, and Holds reads it there
//       static constexpr bool kRaisesInRests;   // the host can raise, a moment after
//       void RaiseDuringWait(HostRaise);        // ... the next wait begins, an expose or
//       void EndRaise();                        // ... close; EndRaise once it is over
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(My, WindowConformance, MyHarness);
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/null/fake_clock.h"
#include "platform/system/key_codes.h"
#include "platform/system/window_core.h"

namespace platform::testing {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// What a harness's host raises during a wait.
enum class HostRaise { kExpose, kClose };

// For a harness whose host can raise events during a wait: from a thread, a
// moment into the wait, `raise` (an expose, a close request); and should the
// wait outlast it by seconds, `rescue` (a key) ends it, so that a rest that
// ignored what was raised fails its test instead of hanging it. End() (or the
// destructor) stops the rescue and joins the thread.
class RaiseIntoWait {
  public:
    static constexpr milliseconds kIntoTheWait{100};
    static constexpr std::chrono::seconds kRescue{5};

    ~RaiseIntoWait() { End(); }

    void Start(std::function<void()> raise, std::function<void()> rescue) {
        End();
        over_ = false;
        thread_ = std::thread([this, raise = std::move(raise), rescue = std::move(rescue)] {
            std::this_thread::sleep_for(kIntoTheWait);
            raise();
            std::unique_lock<std::mutex> lock(mutex_);
            if (!ended_.wait_for(lock, kRescue, [this] { return over_; })) {
                rescue();
            }
        });
    }

    void End() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            over_ = true;
        }
        ended_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

  private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool over_ = false;
};

// What the listeners heard: each key's state, and the events in order.
class KeyRecord final : public KeyListener {
  public:
    void KeyChanged(const KeyEvent& event) override {
        down[event.code] = event.down;
        events.push_back(event.down ? event.code : -event.code);
        times.push_back(event.time);
    }
    void FocusLost(Clock::TimePoint time) override {
        down.reset();
        events.push_back(0);
        times.push_back(time);
    }
    HostKeys down;
    std::vector<int32_t> events; // pressed codes, released ones negated, 0 a focus loss
    std::vector<Clock::TimePoint> times;
};

template <typename Harness> class WindowConformance : public ::testing::Test {
  protected:
    static constexpr int32_t kW = 640, kH = 480;
    static constexpr microseconds kPass{2500}; // 400 passes a second

    void SetUp() override {
        ASSERT_TRUE(host.Window().AddKeyListener(&heard));
        frame.assign(static_cast<size_t>(kW) * kH, 0x00102030u);
    }

    WindowCore& Window() { return host.Window(); }

    // One pass's pump at game time `time`.
    void PumpAt(Clock::TimePoint time) {
        Window().SetGameTime(time);
        Window().PumpMessages();
    }

    FrameView Frame(bool whole, std::span<const FrameRect> changed = {}) const {
        return FrameView{frame.data(), kW, kH, kW, whole, changed};
    }

    Harness host;
    KeyRecord heard;
    std::vector<uint32_t> frame;
};

TYPED_TEST_SUITE_P(WindowConformance);

// A key reaches the first pass whose game time is at or after its stamp:
// not the pass before it, not the one after.
TYPED_TEST_P(WindowConformance, AKeyReachesThePassItsStampFallsIn) {
    const Clock::TimePoint pressed = this->host.clock.Now();
    this->host.Key(DIK_D, true);
    Clock::TimePoint game = pressed - 4 * this->kPass;
    while (this->heard.events.empty() && game < pressed + 4 * this->kPass) {
        game += this->kPass;
        this->PumpAt(game);
    }
    ASSERT_EQ(this->heard.events, (std::vector<int32_t>{DIK_D}));
    const Clock::TimePoint stamp = this->heard.times[0];
    // A host counting whole milliseconds places a key up to two after it came.
    EXPECT_LE(stamp, pressed + milliseconds(2)) << "stamped later than it came";
    EXPECT_GE(stamp, pressed - milliseconds(50)) << "stamped long before it came";
    EXPECT_GE(game, stamp) << "handed to a pass before its stamp";
    EXPECT_LT(game - this->kPass, stamp) << "handed to a pass after the one it falls in";
}

// A key is stamped when the host says it came, not when the pump reads it:
// time passes between the two (a backend that stamped its keys "now", or a
// few milliseconds early, passed every other test).
TYPED_TEST_P(WindowConformance, AKeyIsStampedWhenTheHostSaysItCame) {
    const Clock::TimePoint pressed = this->host.clock.Now();
    this->host.Key(DIK_D, true);
    this->host.Elapse(milliseconds(30));
    this->PumpAt(this->host.clock.Now() + this->kPass);
    ASSERT_EQ(this->heard.events, (std::vector<int32_t>{DIK_D}));
    // A host counts whole milliseconds: the stamp may be a millisecond either
    // way of the press, and is placed up to one later so as never to be early.
    EXPECT_GE(this->heard.times[0], pressed - milliseconds(1)) << "stamped before it came";
    EXPECT_LE(this->heard.times[0], pressed + milliseconds(2)) << "stamped when it was read";
}

// Keys and focus losses are handed on in the order they came; a focus loss
// lets every key go; nothing reaches the listeners outside the pump.
TYPED_TEST_P(WindowConformance, EventsComeInOrderAndFocusLossReleasesKeys) {
    this->host.Key(DIK_W, true);
    this->host.Key(DIK_A, true);
    this->host.Key(DIK_A, false);
    this->host.Key(DIK_D, true);
    this->host.LoseFocus();
    EXPECT_TRUE(this->heard.events.empty()) << "handed on outside the pump";
    this->PumpAt(this->host.clock.Now() + this->kPass);
    EXPECT_EQ(this->heard.events, (std::vector<int32_t>{DIK_W, DIK_A, -DIK_A, DIK_D, 0}));
    EXPECT_TRUE(this->heard.down.none());
    for (size_t i = 1; i < this->heard.times.size(); ++i) {
        EXPECT_LE(this->heard.times[i - 1], this->heard.times[i]);
    }
}

// A close request runs the handler once, inside the pump that sees it; the
// window is closed then, refuses frames, and hands nothing more on.
TYPED_TEST_P(WindowConformance, ACloseRequestRunsTheHandlerOnceInsideThePump) {
    int closes = 0;
    bool pumping = false;
    bool inside = false;
    this->Window().SetCloseHandler([&] {
        ++closes;
        inside = pumping;
    });
    this->host.Close();
    this->host.Close();
    EXPECT_EQ(closes, 0);
    pumping = true;
    this->PumpAt(this->host.clock.Now() - milliseconds(100)); // not held for its stamp
    pumping = false;
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(this->Window().IsOpen());
    EXPECT_FALSE(this->Window().ShowFrame(this->Frame(true)));
    EXPECT_EQ(this->Window().LastProblem(), WindowProblem::kClosed) << this->Window().LastError();
    this->host.Close();
    this->host.Key(DIK_W, true);
    this->PumpAt(this->host.clock.Now() + this->kPass);
    EXPECT_EQ(closes, 1) << "the handler ran again";
    EXPECT_TRUE(this->heard.events.empty()) << "a key was handed on after the close";
}

// More events than the window holds: what is held is dropped and the keys
// are read again from the host, so that none stays down that is up (and
// none that is down is lost), and the next event comes as usual.
TYPED_TEST_P(WindowConformance, AnOverflowLeavesNoKeyHeldThatIsUp) {
    this->host.Key(DIK_W, true);
    this->PumpAt(this->host.clock.Now() + this->kPass);
    ASSERT_TRUE(this->heard.down[DIK_W]);
    this->host.Flood(2 * HeldEvents::kCapacity + 1);
    this->host.Key(DIK_W, false);
    this->PumpAt(this->host.clock.Now() + this->kPass);
    EXPECT_EQ(this->Window().KeyResyncs(), 1);
    for (uint8_t code : {uint8_t{DIK_W}, uint8_t{DIK_A}, uint8_t{DIK_D}}) {
        EXPECT_EQ(this->heard.down[code], this->host.Holds(code)) << "key " << int{code};
    }
    EXPECT_FALSE(this->heard.down[DIK_W]) << "W was left held";
    this->heard.events.clear();
    this->host.Key(DIK_A, true);
    this->PumpAt(this->host.clock.Now() + this->kPass);
    EXPECT_EQ(this->heard.events, (std::vector<int32_t>{DIK_A}));
    EXPECT_EQ(this->Window().KeyResyncs(), 1);
}

// Offered 400 frames a second, a 60 Hz window puts 60 of them; after each
// one put, it next wants a frame a refresh later, which is when the loop
// sleeps to.
TYPED_TEST_P(WindowConformance, ASixtyHertzWindowPutsSixtyOfFourHundredFrames) {
    const int64_t before = this->Window().FramesShown();
    for (int i = 0; i < 400; ++i) {
        if (this->Window().WantsFrame()) {
            ASSERT_TRUE(this->Window().ShowFrame(this->Frame(false))) << this->Window().LastError();
            const Clock::TimePoint next = this->Window().NextFrameTime();
            EXPECT_GT(next, this->host.clock.Now() + milliseconds(14)) << "frame " << i;
            EXPECT_LT(next, this->host.clock.Now() + milliseconds(17)) << "frame " << i;
        }
        this->host.clock.Advance(this->kPass);
    }
    EXPECT_NEAR(static_cast<double>(this->Window().FramesShown() - before), 60.0, 1.0);
}

// What a skipped frame changed is on screen after the next frame put, even
// when that one changed nothing.
TYPED_TEST_P(WindowConformance, ASkippedFramesChangesAreShownWithTheNext) {
    ASSERT_TRUE(this->Window().WantsFrame());
    ASSERT_TRUE(this->Window().ShowFrame(this->Frame(true))) << this->Window().LastError();
    EXPECT_EQ(this->host.Pixel(10, 10), 0x00102030u);
    this->host.clock.Advance(milliseconds(1));
    ASSERT_FALSE(this->Window().WantsFrame()) << "a second frame in one refresh";
    const FrameRect moved[] = {{8, 8, 12, 12}};
    for (int32_t y = 8; y < 12; ++y) {
        for (int32_t x = 8; x < 12; ++x) {
            this->frame[static_cast<size_t>(y * this->kW + x)] = 0x00FFFFFFu;
        }
    }
    ASSERT_TRUE(this->Window().ShowFrame(this->Frame(false, moved)));
    EXPECT_EQ(this->host.Pixel(10, 10), 0x00102030u) << "put between refreshes";
    this->host.clock.Advance(milliseconds(17));
    ASSERT_TRUE(this->Window().WantsFrame());
    ASSERT_TRUE(this->Window().ShowFrame(this->Frame(false)));
    EXPECT_EQ(this->host.Pixel(10, 10), 0x00FFFFFFu) << "the skipped frame's change was lost";
}

// Each put hands the host what changed and no more: a whole frame all its
// pixels, a frame that changed one small square that square, an unchanged
// frame nothing (a backend that sent its whole picture each time passed
// every other test).
TYPED_TEST_P(WindowConformance, APutSendsTheHostOnlyWhatChanged) {
    ASSERT_TRUE(this->Window().WantsFrame());
    const int64_t before = this->host.PixelsSent();
    ASSERT_TRUE(this->Window().ShowFrame(this->Frame(true))) << this->Window().LastError();
    EXPECT_EQ(this->host.PixelsSent() - before, int64_t{this->kW} * this->kH) << "a whole frame";
    const FrameRect moved[] = {{100, 200, 104, 204}};
    for (int32_t y = 200; y < 204; ++y) {
        for (int32_t x = 100; x < 104; ++x) {
            this->frame[static_cast<size_t>(y * this->kW + x)] = 0x00FFFFFFu;
        }
    }
    this->host.clock.Advance(milliseconds(17));
    ASSERT_TRUE(this->Window().WantsFrame());
    ASSERT_TRUE(this->Window().ShowFrame(this->Frame(false, moved)));
    EXPECT_EQ(this->host.PixelsSent() - before, int64_t{this->kW} * this->kH + 16)
        << "a 4 x 4 change";
    EXPECT_EQ(this->host.Pixel(101, 201), 0x00FFFFFFu);
    this->host.clock.Advance(milliseconds(17));
    ASSERT_TRUE(this->Window().WantsFrame());
    ASSERT_TRUE(this->Window().ShowFrame(this->Frame(false)));
    EXPECT_EQ(this->host.PixelsSent() - before, int64_t{this->kW} * this->kH + 16)
        << "an unchanged frame";
}

// Bad frames and icons are refused with the reason, before the host sees them.
TYPED_TEST_P(WindowConformance, BadFramesAndIconsAreRefused) {
    const uint32_t pixel = 0;
    for (const FrameView& bad :
         {FrameView{nullptr, 1, 1, 1, true, {}}, FrameView{&pixel, 0, 1, 1, true, {}},
          FrameView{&pixel, 2, 1, 1, true, {}}}) {
        EXPECT_FALSE(this->Window().ShowFrame(bad));
        EXPECT_EQ(this->Window().LastProblem(), WindowProblem::kBadFrame)
            << this->Window().LastError();
    }
    const std::vector<uint32_t> icon(16 * 16, 0xFF00FF00u);
    EXPECT_TRUE(this->Window().SetIcon(icon.data(), 16, 16)) << this->Window().LastError();
    EXPECT_FALSE(this->Window().SetIcon(nullptr, 16, 16));
    EXPECT_FALSE(this->Window().SetIcon(icon.data(), 0, 16));
    EXPECT_FALSE(this->Window().SetIcon(icon.data(), 2048, 1));
    EXPECT_EQ(this->Window().LastProblem(), WindowProblem::kBadIcon) << this->Window().LastError();
}

// A rest asked for in a pass that put its frame has no deadline: it ends
// with the event that comes, and says when that was; asked for in a pass
// that put nothing, or lapsed with the next pass, it is an ordinary wait.
TYPED_TEST_P(WindowConformance, ARestLastsUntilAnEventAndReturnsItsStamp) {
    const Clock::TimePoint start = this->host.clock.Now();
    this->Window().RestUntilInput();
    this->PumpAt(start); // the rest lapses with the game time
    const Clock::TimePoint deadline = start + this->kPass;
    EXPECT_EQ(this->Window().WaitUntil(deadline), deadline);
    EXPECT_EQ(this->Window().Rests(), 0);

    ASSERT_TRUE(this->Window().WantsFrame());
    ASSERT_TRUE(this->Window().ShowFrame(this->Frame(true)));
    this->Window().RestUntilInput();
    if constexpr (TypeParam::kRestsOnEvents) {
        const Clock::TimePoint pressed = start + std::chrono::seconds(60);
        this->host.KeyAt(DIK_D, true, pressed);
        const Clock::TimePoint resumed = this->Window().WaitUntil(deadline + this->kPass);
        EXPECT_EQ(this->Window().Rests(), 1);
        // A real host stamps the key itself, a moment before the window woke.
        EXPECT_LE(resumed, pressed);
        EXPECT_GE(resumed, pressed - milliseconds(50));
        this->PumpAt(resumed);
        EXPECT_EQ(this->heard.events, (std::vector<int32_t>{DIK_D}));
        EXPECT_EQ(this->heard.times, (std::vector<Clock::TimePoint>{resumed}));
    }
}

// With every pass drawn (a run recorded), one frame a refresh is put and the
// passes after it skip theirs: a rest asked for in a pass whose skipped frame
// changed nothing since the put has the still picture on screen and rests;
// one whose skipped frame changed something is an ordinary wait.
TYPED_TEST_P(WindowConformance, ARestBeginsInAPassWhoseSkippedFrameChangedNothing) {
    if constexpr (!TypeParam::kRestsOnEvents) {
        GTEST_SKIP() << "no event ends a rest on this host";
    } else {
        const Clock::TimePoint start = this->host.clock.Now();
        ASSERT_TRUE(this->Window().WantsFrame());
        ASSERT_TRUE(this->Window().ShowFrame(this->Frame(true)));
        this->PumpAt(start);
        const FrameRect moved[] = {{10, 10, 12, 12}};
        ASSERT_FALSE(this->Window().WantsFrame());
        ASSERT_TRUE(this->Window().ShowFrame(this->Frame(false, moved)));
        this->Window().RestUntilInput();
        const Clock::TimePoint deadline = start + this->kPass;
        EXPECT_EQ(this->Window().WaitUntil(deadline), deadline);
        EXPECT_EQ(this->Window().Rests(), 0) << "rested with a change not yet on screen";

        this->PumpAt(deadline);
        this->host.clock.Advance(milliseconds(17));
        ASSERT_TRUE(this->Window().WantsFrame());
        ASSERT_TRUE(this->Window().ShowFrame(this->Frame(false)));
        this->PumpAt(deadline + this->kPass);
        ASSERT_FALSE(this->Window().WantsFrame());
        ASSERT_TRUE(this->Window().ShowFrame(this->Frame(false)));
        this->Window().RestUntilInput();
        const Clock::TimePoint pressed = this->host.clock.Now() + std::chrono::seconds(60);
        this->host.KeyAt(DIK_D, true, pressed);
        const Clock::TimePoint resumed = this->Window().WaitUntil(deadline + 2 * this->kPass);
        EXPECT_EQ(this->Window().Rests(), 1) << "no rest with the still picture on screen";
        EXPECT_LE(resumed, pressed);
        EXPECT_GE(resumed, pressed - milliseconds(50));
    }
}

// After an overflow the keyboard is read from the host itself: a key pressed
// through the host and held all along is held, one released meanwhile is
// not, and the held one's release is heard (a backend whose ReadHostKeys read
// nothing passed the test above on every host whose keyboard holds nothing).
TYPED_TEST_P(WindowConformance, AfterAnOverflowAKeyTheHostHoldsIsHeld) {
    if constexpr (!TypeParam::kHoldsKeys) {
        GTEST_SKIP() << "this host's keyboard does not hold the keys pressed through it";
    } else {
        this->host.Key(DIK_W, true);
        this->host.Key(DIK_A, true);
        this->PumpAt(this->host.clock.Now() + this->kPass);
        ASSERT_TRUE(this->heard.down[DIK_W] && this->heard.down[DIK_A]);
        this->host.Flood(2 * HeldEvents::kCapacity); // D pressed and let go, each time
        this->host.Key(DIK_W, false);
        ASSERT_TRUE(this->host.Holds(DIK_A)) << "the host lets A go";
        ASSERT_FALSE(this->host.Holds(DIK_W)) << "the host holds W";
        this->PumpAt(this->host.clock.Now() + this->kPass);
        EXPECT_EQ(this->Window().KeyResyncs(), 1);
        EXPECT_TRUE(this->heard.down[DIK_A]) << "A, held all along, was let go";
        EXPECT_FALSE(this->heard.down[DIK_W]) << "W was left held";
        EXPECT_FALSE(this->heard.down[DIK_D]) << "D was left held";
        this->heard.events.clear();
        this->host.Key(DIK_A, false);
        this->PumpAt(this->host.clock.Now() + this->kPass);
        EXPECT_EQ(this->heard.events, (std::vector<int32_t>{-DIK_A})) << "A's release was lost";
    }
}

// A rest ends at once when the host raises an expose (the whole picture is
// wanted again) or a close request while it lasts: the wait goes on as an
// ordinary one to its deadline, and the expose's frame is wanted, the close
// acted on by the next pump. (A harness ends a rest that outlasts "at once"
// by seconds with a key, so that this fails rather than hangs.)
TYPED_TEST_P(WindowConformance, ARestEndsOnAnExposeOrACloseRequest) {
    if constexpr (!TypeParam::kRaisesInRests) {
        GTEST_SKIP() << "this harness's host cannot raise an expose or close during a wait";
    } else {
        for (const HostRaise raise : {HostRaise::kExpose, HostRaise::kClose}) {
            SCOPED_TRACE(raise == HostRaise::kExpose ? "an expose" : "a close request");
            this->host.clock.Advance(milliseconds(17));
            ASSERT_TRUE(this->Window().WantsFrame());
            ASSERT_TRUE(this->Window().ShowFrame(this->Frame(true))) << this->Window().LastError();
            ASSERT_FALSE(this->Window().WantsFrame());
            this->Window().RestUntilInput();
            const int64_t rests = this->Window().Rests();
            const Clock::TimePoint deadline = this->host.clock.Now() + this->kPass;
            this->host.RaiseDuringWait(raise);
            const auto began = std::chrono::steady_clock::now();
            const Clock::TimePoint resumed = this->Window().WaitUntil(deadline);
            const auto took = std::chrono::steady_clock::now() - began;
            this->host.EndRaise();
            EXPECT_EQ(this->Window().Rests(), rests + 1);
            EXPECT_EQ(resumed, deadline);
            EXPECT_LT(took, std::chrono::seconds(3)) << "the rest outlasted what ended it";
            this->PumpAt(resumed);
            EXPECT_TRUE(this->heard.events.empty()) << "a key or focus loss ended the rest";
            if (raise == HostRaise::kExpose) {
                EXPECT_TRUE(this->Window().WantsFrame()) << "the exposed picture is not wanted";
            } else {
                EXPECT_FALSE(this->Window().IsOpen()) << "the close request was lost";
            }
        }
    }
}

// F11, and Alt with Enter, each ask the host once to go to full screen or
// back, and neither reaches the game: it hears Alt as the ordinary key it
// is, and a key held across the change stays held, with no focus lost (a
// backend whose key map had no F11, or that fed a press twice, or whose
// switch took the focus, fails here).
TYPED_TEST_P(WindowConformance, TheFullScreenToggleReachesTheHostOncePerPressNeverTheGame) {
    this->host.Key(DIK_D, true);
    this->PumpAt(this->host.clock.Now() + this->kPass);
    const auto settle = [this] {
        this->host.Elapse(milliseconds(100)); // the host's answer to the switch comes in
        this->PumpAt(this->host.clock.Now() + this->kPass);
    };
    this->host.Key(DIK_F11, true);
    this->host.Key(DIK_F11, false);
    settle();
    EXPECT_EQ(this->Window().FullScreenAsks(), 1);
    EXPECT_TRUE(this->Window().FullScreen()) << "the host refused full screen";
    this->host.Key(DIK_LMENU, true);
    this->host.Key(DIK_RETURN, true);
    this->host.Key(DIK_RETURN, false);
    this->host.Key(DIK_LMENU, false);
    settle();
    EXPECT_EQ(this->Window().FullScreenAsks(), 2);
    EXPECT_FALSE(this->Window().FullScreen()) << "Alt+Enter did not go back";
    EXPECT_EQ(this->heard.events, (std::vector<int32_t>{DIK_D, DIK_LMENU, -DIK_LMENU}));
    EXPECT_TRUE(this->heard.down[DIK_D]) << "D, held across the switches, was let go";
}

REGISTER_TYPED_TEST_SUITE_P(
    WindowConformance, AKeyReachesThePassItsStampFallsIn, AKeyIsStampedWhenTheHostSaysItCame,
    EventsComeInOrderAndFocusLossReleasesKeys, ACloseRequestRunsTheHandlerOnceInsideThePump,
    AnOverflowLeavesNoKeyHeldThatIsUp, ASixtyHertzWindowPutsSixtyOfFourHundredFrames,
    ASkippedFramesChangesAreShownWithTheNext, APutSendsTheHostOnlyWhatChanged,
    BadFramesAndIconsAreRefused, ARestLastsUntilAnEventAndReturnsItsStamp,
    ARestBeginsInAPassWhoseSkippedFrameChangedNothing, AfterAnOverflowAKeyTheHostHoldsIsHeld,
    ARestEndsOnAnExposeOrACloseRequest, TheFullScreenToggleReachesTheHostOncePerPressNeverTheGame);

} // namespace platform::testing
