// The timer as a host runs it in real time: a tick of its own for every
// button change and for every motion the program can see while a button is
// held, and ticks held back only while they would change nothing.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <random>
#include <vector>

#include "host/headless/headless_pc.h"
#include "input/mouse.h"
#include "machine/machine.h"
#include "machine/tick_source.h"

namespace {

using host::TickPeriod;
using host::TickTime;

// What the program saw each time it woke from a tick, with the BIOS tick
// count it could read then.
struct Sight {
  int16_t X, Y;
  uint16_t Buttons;
  uint32_t BiosTicks;
  bool operator==(const Sight&) const = default;
};
std::vector<Sight> Seen;

std::ostream& operator<<(std::ostream& out, const Sight& sight) {
  return out << "{" << sight.X << ", " << sight.Y << ", buttons " << sight.Buttons << ", BIOS ticks " << sight.BiosTicks
             << "}";
}

Sight Look() {
  return {MouseState.X.load(), MouseState.Y.load(), MouseState.Buttons.load(),
          host::CurrentMachine()->Vectors.BiosTicks.load()};
}

// Mode 13h, the mouse and the tick hook, set up as the editor's start-up does.
void StartAsTheEditorDoes() {
  Registers mode;
  mode.AX = 0x4F02;
  mode.BX = 0x13;
  Int10h(mode);
  ResetMouseVariables();
  MouseReset();
  InstallTickHook();
}

// A program shaped as the editor is: its tick hook keeps MouseState and its
// loop looks at it after every tick.
int WatchingProgram() {
  StartAsTheEditorDoes();
  for (;;) {
    AwaitNextTick();
    Seen.push_back(Look());
  }
}

constexpr int Settle = 60'000;  // the headless PC never waits for time: the program is idle far sooner

struct TickSourceTest : ::testing::Test {
  host::HeadlessPc pc{WatchingProgram};
  host::TickSource ticks;

  void SetUp() override {
    Seen.clear();
    pc.Start();
    host::StartTicks(ticks, TickTime{0});
  }
  bool At(TickTime now) { return host::RunDueTicks(pc.Pc(), ticks, now, Settle); }
  void ChangeButtons(TickTime now) {
    EXPECT_TRUE(host::TickForInput(pc.Pc(), ticks, host::Input::ButtonChange, now, Settle));
  }
  bool Moved(TickTime now) { return host::TickForInput(pc.Pc(), ticks, host::Input::PointerMotion, now, Settle); }
  TickTime NextDue() { return host::NextTickDue(pc.Pc(), ticks); }
  uint32_t BiosTicks() { return pc.Pc().Vectors.BiosTicks.load(); }
};

TEST_F(TickSourceTest, AButtonChangeIsDeliveredAtOnceAndInOrder) {
  EXPECT_TRUE(At(TickPeriod)) << "the first tick finds a mouse never asked";
  EXPECT_FALSE(At(2 * TickPeriod)) << "the second finds it at rest";
  ASSERT_EQ(Seen.size(), 1u);

  // A press and a release in one batch of events, at the same moment.
  TickTime now = 2 * TickPeriod + TickPeriod / 3;
  pc.MoveTo(40, 50);
  pc.Press(host::Button::Left);
  ChangeButtons(now);
  pc.Release();
  ChangeButtons(now);
  ASSERT_EQ(Seen.size(), 3u);
  EXPECT_EQ(Seen[1], (Sight{39, 49, 1, 3}));
  EXPECT_EQ(Seen[2], (Sight{39, 49, 0, 4}));

  // The period starts again from the change, not from the old beat.
  EXPECT_EQ(ticks.Next, now + TickPeriod);
  EXPECT_FALSE(At(3 * TickPeriod));
  EXPECT_EQ(BiosTicks(), 4u);
  EXPECT_EQ(NextDue(), host::NoTickDue) << "at rest again: nothing to wake for";
  EXPECT_FALSE(At(now + TickPeriod));
  EXPECT_EQ(BiosTicks(), 5u);
  EXPECT_EQ(Seen.size(), 3u);
}

TEST_F(TickSourceTest, AKeyTypedWhileTheProgramWaitsForATickIsDeliveredAtOnce) {
  EXPECT_TRUE(At(TickPeriod));
  EXPECT_FALSE(At(2 * TickPeriod));
  ASSERT_EQ(Seen.size(), 1u);
  // No key waits: nothing to deliver.
  EXPECT_FALSE(host::TickForInput(pc.Pc(), ticks, host::Input::KeyStroke, 2 * TickPeriod, Settle));
  pc.Key(26, 0x2C);
  TickTime now = 2 * TickPeriod + TickPeriod / 2;
  EXPECT_TRUE(host::TickForInput(pc.Pc(), ticks, host::Input::KeyStroke, now, Settle));
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(ticks.Next, now + TickPeriod);
  EXPECT_EQ(NextDue(), host::NoTickDue) << "a key left waiting keeps nothing awake";
}

// A glyph chosen in the host's view of the font is taken by the program's
// loop as a command key is: it gets its tick at once, and while it waits no
// tick is held back.
std::vector<int> Chosen;
int ChoosingProgram() {
  SetFontViewHandler([](FontViewRecord&) {});
  StartAsTheEditorDoes();
  for (;;) {
    AwaitNextTick();
    Chosen.push_back(TakeGlyphChoice());
  }
}

TEST(TickSource, AGlyphChosenBesideTheScreenIsDeliveredAtOnceAndHoldsNoTickBack) {
  Chosen.clear();
  host::HeadlessPc pc{ChoosingProgram};
  pc.Start();
  host::TickSource ticks;
  host::StartTicks(ticks, TickTime{0});
  EXPECT_TRUE(host::RunDueTicks(pc.Pc(), ticks, TickPeriod, Settle));
  EXPECT_FALSE(host::RunDueTicks(pc.Pc(), ticks, 2 * TickPeriod, Settle));
  EXPECT_EQ(host::NextTickDue(pc.Pc(), ticks), host::NoTickDue);
  ASSERT_TRUE(host::ChooseGlyph(pc.Pc(), 42));
  EXPECT_NE(host::NextTickDue(pc.Pc(), ticks), host::NoTickDue);
  EXPECT_TRUE(host::TickForInput(pc.Pc(), ticks, host::Input::KeyStroke, 2 * TickPeriod + TickPeriod / 2, Settle));
  EXPECT_EQ(Chosen, (std::vector<int>{-1, 42}));
  EXPECT_EQ(host::NextTickDue(pc.Pc(), ticks), host::NoTickDue) << "taken: nothing to wake for";
}

// A program in a text field reads its keys itself: they need no tick.
TEST(TickSource, AKeyForAProgramWaitingForAKeyGetsNoTick) {
  host::HeadlessPc pc([] {
    Registers read;
    read.AX = 0;
    Int16h(read);
    Int16h(read);
    return 0;
  });
  pc.Start();
  host::TickSource ticks;
  host::StartTicks(ticks, TickTime{0});
  pc.Key('a', 0x1E);
  EXPECT_FALSE(host::TickForInput(pc.Pc(), ticks, host::Input::KeyStroke, TickTime{1}, Settle));
  EXPECT_EQ(ticks.Run, 0u);
}

// A held button gets every tick; a pointer moving with none held gets none:
// its place counts once a press comes, whose own tick polls it.
TEST_F(TickSourceTest, AHeldButtonGetsEveryTickAPointerMovingWithoutOneNone) {
  At(TickPeriod);
  pc.Press(host::Button::Left);
  ChangeButtons(TickPeriod + TickPeriod / 2);
  for (int beat = 1; beat <= 10; ++beat) {
    EXPECT_EQ(NextDue(), ticks.Next) << "held, beat " << beat;
    EXPECT_TRUE(At(ticks.Next)) << "held, beat " << beat;
  }
  pc.Release();
  ChangeButtons(ticks.Next - TickPeriod / 2);
  TickTime beatAt = ticks.Next;
  for (int beat = 1; beat <= 10; ++beat) {
    pc.MoveTo(beat * 3, beat);
    EXPECT_EQ(NextDue(), host::NoTickDue) << "moving, beat " << beat;
    EXPECT_FALSE(At(beatAt)) << "moving, beat " << beat;
    beatAt += TickPeriod;
  }
  EXPECT_EQ(ticks.HeldBack, 10u);
  EXPECT_EQ(Seen.size(), 1u + 1 + 10 + 1);
  pc.Press(host::Button::Left);
  ChangeButtons(beatAt);
  EXPECT_EQ(Seen.back().X, 10 * 3 - 1) << "the press's tick finds the pointer where it went";
}

TEST_F(TickSourceTest, AMotionWithAButtonHeldIsDeliveredAtOnceOncePerChangeItMakes) {
  At(TickPeriod);
  TickTime now = TickPeriod + TickPeriod / 4;
  pc.MoveTo(40, 50);
  EXPECT_FALSE(Moved(now)) << "no button held: the host draws the arrow, the program sleeps";
  EXPECT_EQ(Seen.size(), 1u);

  pc.Press(host::Button::Left);
  ChangeButtons(now);
  const TickTime pressed = now;
  ASSERT_EQ(Seen.size(), 2u);
  // Each move is seen at once and in order; a motion that ends where the last
  // poll found the pointer changes nothing the program can see, and gets nothing.
  const int path[][2] = {{60, 50}, {60, 50}, {61, 52}, {320 + 50, 52}, {320 + 90, 52}, {30, 10}};
  const bool seen[] = {true, false, true, true, false, true};
  std::vector<Sight> expected = {Seen[1]};
  for (size_t i = 0; i < std::size(path); ++i) {
    now += TickPeriod / 7;
    pc.MoveTo(path[i][0], path[i][1]);
    EXPECT_EQ(Moved(now), seen[i]) << "move " << i;
    if (seen[i]) expected.push_back(Look());
  }
  EXPECT_EQ(ticks.Next, pressed + TickPeriod) << "the beat goes on from the press";
  EXPECT_EQ(ticks.Between, 4u);
  for (const Sight& sight : expected)
    EXPECT_EQ(sight.BiosTicks, Seen[1].BiosTicks) << "no time passed that the count shows";
  EXPECT_EQ(std::vector<Sight>(Seen.begin() + 1, Seen.end()), expected);
  EXPECT_EQ(Seen.back().X, 29);

  // Motions in one batch share one tick: the program sees where it ended.
  pc.MoveTo(70, 70);
  pc.MoveTo(80, 90);
  EXPECT_TRUE(Moved(now));
  EXPECT_EQ(Seen.size(), expected.size() + 2);
  EXPECT_EQ(Seen.back(), (Sight{79, 89, 1, BiosTicks()}));

  pc.Release();
  ChangeButtons(now);
  pc.MoveTo(100, 100);
  EXPECT_FALSE(Moved(now)) << "released: motion costs no tick again";
  EXPECT_EQ(BiosTicks(), ticks.Run + ticks.HeldBack + ticks.Late) << "every beat and button tick counted once";

  // However fast a drag moves, the count keeps to the time.
  pc.Press(host::Button::Left);
  ChangeButtons(now);
  const TickTime start = now;
  const uint32_t before = BiosTicks();
  for (int step = 1; step <= 200; ++step) {  // 100 motions a second for 2 s
    now = start + step * TickTime{10'000'000};
    At(now);
    pc.MoveTo(20 + step % 70, 30);
    EXPECT_TRUE(Moved(now)) << "motion " << step;
    EXPECT_EQ(Seen.back().X, 20 + step % 70 - 1) << "motion " << step;
  }
  EXPECT_EQ(BiosTicks() - before, static_cast<uint32_t>((now - start) / TickPeriod));
}

TEST_F(TickSourceTest, TheBiosTickCountStaysTrueAcrossHeldBackTicks) {
  At(TickPeriod);
  // The host slept through a long rest and wakes for a press held since.
  TickTime wake = 1000 * TickPeriod + TickPeriod / 2;
  EXPECT_FALSE(At(wake));
  EXPECT_EQ(BiosTicks(), 1000u);
  EXPECT_EQ(ticks.HeldBack, 999u);
  EXPECT_EQ(Seen.size(), 1u) << "the program slept through them";
  pc.MoveTo(100, 100);
  pc.Press(host::Button::Left);
  EXPECT_TRUE(At(1001 * TickPeriod));
  EXPECT_EQ(Seen.back(), (Sight{99, 99, 1, 1001})) << "the count it reads on waking is true";

  // Ticks that fell behind while the button is held run as one, and count all.
  pc.MoveTo(10, 10);
  EXPECT_TRUE(At(1006 * TickPeriod));
  EXPECT_EQ(ticks.Late, 4u);
  EXPECT_EQ(Seen.size(), 3u);
  EXPECT_EQ(Seen.back().BiosTicks, 1006u);
}

TEST_F(TickSourceTest, HeldBackTicksNeverHideAChangeOfTheButtons) {
  // Any mix of rests, moves, presses and releases at any moments: whenever a
  // tick is held back, running it instead changes no button the program sees
  // (the pointer's place it looks at only with a button down, and a press's
  // own tick gives it).
  std::mt19937 random(1977);
  std::uniform_int_distribution<int> action(0, 9), x(0, 319), y(0, 199);
  std::uniform_int_distribution<int64_t> gap(TickPeriod.count() / 5, TickPeriod.count() * 5 / 2);
  TickTime now{0};
  uint32_t probes = 0;
  uint64_t checked = 0, betweenBefore = 0;
  bool held = false;
  for (int step = 0; step < 2000; ++step) {
    now += TickTime{gap(random)};
    uint64_t heldBefore = ticks.HeldBack;
    size_t seenBefore = Seen.size();
    At(now);
    if (held) {
      EXPECT_EQ(ticks.HeldBack, heldBefore) << "a held button lost a tick at step " << step;
    }
    if (ticks.HeldBack != heldBefore) {
      ++checked;
      EXPECT_EQ(Seen.size(), seenBefore) << "a held-back tick woke the program at step " << step;
      Sight before = Look();
      host::Tick(pc.Pc());  // the tick that was held back, run after all
      host::WaitUntilIdle(pc.Pc());
      ++probes;
      EXPECT_EQ(Look().Buttons, before.Buttons) << "a held-back tick would have changed the buttons at step " << step;
    }
    switch (action(random)) {
      case 0:
      case 1:
        pc.MoveTo(x(random), y(random));
        break;
      case 2:
        pc.MoveTo(x(random), y(random));
        if (Moved(now) && !held) ADD_FAILURE() << "a motion with no button held got a tick at step " << step;
        break;
      case 3:
        pc.Press(held ? 2 : 1);
        held = true;
        ChangeButtons(now);
        break;
      case 4:
        pc.Release();
        held = false;
        ChangeButtons(now);
        break;
      default:
        break;  // the hand rests
    }
    ASSERT_EQ(BiosTicks(), ticks.Run + ticks.HeldBack + ticks.Late + probes) << "step " << step;
    if (!held) {
      ASSERT_EQ(ticks.Between, betweenBefore) << "step " << step;
    }
    betweenBefore = ticks.Between;
  }
  EXPECT_GT(checked, 200u) << "the script must rest often enough to hold ticks back";
}

int TickCountingProgram() {
  PollMouse();  // the mouse has been asked, but the tick handler does not ask it
  for (;;) {
    WaitForTick();
    Seen.push_back({});
  }
}

TEST(TickSource, AProgramWhoseTicksDoNotPollTheMouseGetsEveryTick) {
  Seen.clear();
  host::HeadlessPc pc(TickCountingProgram);
  pc.Start();
  host::TickSource ticks;
  host::StartTicks(ticks, TickTime{0});
  for (int beat = 1; beat <= 5; ++beat) {
    EXPECT_EQ(host::NextTickDue(pc.Pc(), ticks), beat * TickPeriod);
    EXPECT_TRUE(host::RunDueTicks(pc.Pc(), ticks, beat * TickPeriod, Settle));
  }
  EXPECT_EQ(Seen.size(), 5u);
}

}  // namespace
