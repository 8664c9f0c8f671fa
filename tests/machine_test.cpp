// The emulated PC's own devices and its headless host: BIOS calls, DAC ports, keys, waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "test_support.h"
#include "host/headless/headless_pc.h"
#include "input/mouse.h"
#include "machine/machine.h"
#include "platform_fixture.h"
#include "platform/keyboard.h"
#include "screen/video_modes.h"

namespace {

TEST(VideoBios, UnknownCallsChangeNothing) {
  LibraryPc library;  // in mode 13h
  host::Machine& pc = library.Pc;
  pc.Video.Memory[100] = 7;
  pc.Colours.Levels[3][1] = 20;
  const uint16_t calls[][2] = {{0x0000, 0x0003}, {0x4F01, 0},      {0x4F03, 0},     {0x1013, 0},
                               {0x1200, 0x0010}, {0x4F05, 0x0001}, {0x4F05, 0x0200}};
  for (const auto& call : calls) {
    Registers regs;
    regs.AX = call[0];
    regs.BX = call[1];
    Int10h(regs);
  }
  EXPECT_EQ(pc.Video.Mode.ModeNumber, 0x13);
  EXPECT_EQ(pc.Video.Memory[100], 7);
  EXPECT_EQ(pc.Colours.Levels[3][1], 20);
  EXPECT_EQ(pc.Video.WindowBank, 0);
  EXPECT_TRUE(pc.Video.RefreshOn);
}

TEST(VideoBios, WindowRefusesBanksPastVideoMemory) {
  LibraryPc library;
  host::Machine& pc = library.Pc;
  Registers regs;
  regs.AX = FunctionNumber(VideoFunction::VesaWindow);
  regs.DX = host::BankCount - 1;
  Int10h(regs);
  EXPECT_EQ(regs.AX, VesaSucceeded);
  regs = {};
  regs.AX = FunctionNumber(VideoFunction::VesaWindow);
  regs.DX = host::BankCount;
  Int10h(regs);
  EXPECT_NE(regs.AX, VesaSucceeded);
  EXPECT_EQ(pc.Video.WindowBank, host::BankCount - 1);
}

TEST(VideoBios, AModeSetClearsAllThatWasWrittenAndTouchesNoMore) {
  host::Machine pc;
  host::AttachMachine(&pc);
  auto setMode = [](uint16_t number) {
    Registers regs;
    regs.AX = 0x4F02;
    regs.BX = number;
    Int10h(regs);
  };
  setMode(0x13);
  EXPECT_EQ(pc.Video.Memory.Written, 64000u) << "mode 13h reaches no further than its screen";
  setMode(0x101);
  Registers bank;
  bank.AX = 0x4F05;
  bank.DX = 17;
  Int10h(bank);
  ScreenWindow()[0xFFFF] = 9;
  setMode(0x13);
  const host::VideoMemory& memory = pc.Video.Memory;
  EXPECT_EQ(memory[18 * host::WindowSize - 1], 0) << "what the larger mode wrote is cleared";
  EXPECT_EQ(memory.Written, 18u * host::WindowSize);
  host::AttachMachine(nullptr);
}

TEST(DacPorts, IndexMovesOnAfterThreeLevelsAndLevelsKeepSixBits) {
  host::Dac dac;
  host::DacOut(dac, DacWriteIndexPort, 254);
  for (int level : {1, 2, 3, 4, 5, 0xFF}) host::DacOut(dac, DacDataPort, static_cast<uint8_t>(level));
  EXPECT_EQ(dac.Levels[254][2], 3);
  EXPECT_EQ(dac.Levels[255][0], 4);
  EXPECT_EQ(dac.Levels[255][2], 63);
  host::DacOut(dac, DacReadIndexPort, 255);
  EXPECT_EQ(host::DacIn(dac, DacDataPort), 4);
  EXPECT_EQ(host::DacIn(dac, DacDataPort), 5);
  EXPECT_EQ(host::DacIn(dac, DacDataPort), 63);
  EXPECT_EQ(host::DacIn(dac, DacDataPort), 0) << "the read index wrapped round to register 0";
}

TEST(Keyboard, KeysComeInTheOrderTypedAndExtendedKeysInTwoHalves) {
  host::HeadlessPc pc([] {
    std::string got;
    for (int i = 0; i < 5; ++i) got += std::to_string(ReadKey()) + " ";
    WriteConsole(got);
    return 0;
  });
  host::PushKey(pc.Pc(), 'a', 0x1E);
  host::PushKey(pc.Pc(), 0, 72);  // up arrow
  pc.Start();
  EXPECT_FALSE(pc.Ended()) << "waits for the keys not typed yet";
  pc.Type("7\r");
  EXPECT_TRUE(pc.Ended());
  EXPECT_EQ(pc.Console(), "97 0 72 55 13 ");
}

// Functions 01h and 05h beside 00h, through the platform's key services: a
// key seen waiting stays waiting, a stored key comes after those typed, and
// the 15 places of the BIOS's buffer are all there is.
TEST(Keyboard, KeysWaitingAreSeenWithoutTakingThemAndStoredKeysComeLast) {
  host::HeadlessPc pc([] {
    std::string got;
    KeyRecord key;
    got += KeyWaiting(key) ? "waiting " : "none ";
    ReadKey();  // 'a'
    got += KeyWaiting(key) ? "waiting " + std::to_string(key.Char) + "/" + std::to_string(key.Scan) + " " : "none ";
    got += KeyWaiting(key) ? "still " : "gone ";
    got += std::to_string(ReadKey()) + " ";  // the half of the up arrow
    got += KeyWaiting(key) ? "waiting " + std::to_string(key.Char) + "/" + std::to_string(key.Scan) + " " : "none ";
    got += std::to_string(ReadKey()) + " ";
    got += KeyWaiting(key) ? "waiting " : "none ";
    bool stored = true;
    for (int i = 0; i < 15; ++i) stored = stored && StoreKey({static_cast<uint8_t>('A' + i), 0x1E});
    got += stored ? "stored 15 " : "refused ";
    got += StoreKey({'Z', 0x2C}) ? "stored the 16th " : "refused the 16th ";
    got += KeyWaiting(key) ? "waiting " + std::to_string(key.Char) + " " : "none ";
    std::string read;
    for (int i = 0; i < 15; ++i) read += static_cast<char>(ReadKey());
    got += read + " ";
    got += StoreKey({0, 0x98}) ? "stored Alt+up " : "refused ";
    got += std::to_string(ReadKey()) + " ";
    got += std::to_string(ReadKey());
    WriteConsole(got);
    return 0;
  });
  host::PushKey(pc.Pc(), 'a', 0x1E);
  host::PushKey(pc.Pc(), 0, 72);  // up arrow
  pc.Start();
  EXPECT_TRUE(pc.Ended());
  EXPECT_EQ(pc.Console(),
            "waiting waiting 0/72 still 0 waiting 0/72 72 none stored 15 refused the 16th waiting 65 "
            "ABCDEFGHIJKLMNO stored Alt+up 0 152");
}

TEST(Keyboard, StatusAndStoreAreTheBiosCalls) {
  LibraryPc library;
  host::Machine& pc = library.Pc;
  Registers regs;
  regs.AX = MakeWord(KeyStatusFunction, 0);
  regs.Flags = 0;
  Int16h(regs);
  EXPECT_NE(regs.Flags & ZeroFlag, 0) << "ZF set: no key waits";
  regs.AX = MakeWord(StoreKeyFunction, 0);
  regs.CX = 0x2C1A;  // Ctrl+Z
  Int16h(regs);
  EXPECT_EQ(regs.AX, 0x0500) << "AL 0: stored";
  regs.AX = MakeWord(KeyStatusFunction, 0);
  Int16h(regs);
  EXPECT_EQ(regs.Flags & ZeroFlag, 0);
  EXPECT_EQ(regs.AX, 0x2C1A);
  EXPECT_EQ(pc.Keys.Count, 1) << "function 01h leaves the key waiting";
  for (int i = 1; i < 15; ++i) host::PushKey(pc, 'x', 0x2D);
  regs.AX = MakeWord(StoreKeyFunction, 0);
  regs.CX = 0x1E61;
  Int16h(regs);
  EXPECT_EQ(LowByte(regs.AX), 1) << "AL 1: the buffer is full";
  EXPECT_EQ(pc.Keys.Count, 15);
  regs.AX = MakeWord(WaitForKeyFunction, 0);
  Int16h(regs);
  EXPECT_EQ(regs.AX, 0x2C1A);
}

TEST(Keyboard, AFullBufferDropsFurtherKeys) {
  EXPECT_EQ(host::KeyboardBuffer::Capacity, 15) << "the BIOS's ring of 16 words";
  host::KeyboardBuffer buffer;
  for (int i = 0; i < host::KeyboardBuffer::Capacity; ++i)
    EXPECT_TRUE(host::PutKey(buffer, {static_cast<uint8_t>('a' + i % 26), 0}));
  EXPECT_FALSE(host::PutKey(buffer, {'z', 0}));
  host::KeyStroke key{};
  ASSERT_TRUE(host::TakeKey(buffer, key));
  EXPECT_EQ(key.Char, 'a');
}

TEST(SideBySide, RunsTheWorkForEveryIndexOnceAndReturnsWhenAllHaveRun) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{255}, size_t{100000}}) {
    std::vector<std::atomic<int>> runs(count);
    RunSideBySide(
        count, [](size_t index, void* context) { (*static_cast<std::vector<std::atomic<int>>*>(context))[index]++; },
        &runs);
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& n) { return n.load() == 1; }))
        << count;
  }
}

TEST(SideBySide, AHostOutOfThreadsStillRunsEveryIndex) {
  std::string failures = RunUnprivileged([] {
    rlimit previous{};
    getrlimit(RLIMIT_NPROC, &previous);
    rlimit one = previous;
    one.rlim_cur = 1;  // this process is one already: no thread can be made
    if (setrlimit(RLIMIT_NPROC, &one) != 0) return std::string("cannot limit the processes");
    std::vector<std::atomic<int>> runs(100000);
    std::string threw;
    try {
      RunSideBySide(
          runs.size(),
          [](size_t index, void* context) { (*static_cast<std::vector<std::atomic<int>>*>(context))[index]++; }, &runs);
    } catch (const std::exception& error) {
      threw = error.what();
    }
    setrlimit(RLIMIT_NPROC, &previous);
    if (!threw.empty()) return "threw: " + threw;
    bool once = std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& n) { return n.load() == 1; });
    return once ? std::string() : std::string("an index did not run exactly once");
  });
  EXPECT_EQ(failures, "");
}

TEST(HeadlessPc, TickReturnsOnceTheProgramWaitsAgain) {
  // A program that counts the ticks it has seen; each tick of the headless PC is one more.
  static int seen;
  seen = 0;
  host::HeadlessPc pc([] {
    for (;;) {
      WaitForTick();
      ++seen;
    }
    return 0;
  });
  pc.Start();
  EXPECT_EQ(seen, 0);
  pc.Tick(3);
  EXPECT_EQ(seen, 3);
  pc.CloseWindow();
  EXPECT_TRUE(pc.Ended());
  EXPECT_EQ(pc.ExitCode(), 0);
}

#ifndef NDEBUG
// Video memory is the program's to write without the lock; the host reading
// it while the program runs is caught in a debug build.
TEST(HeadlessPcDeathTest, ReadingTheScreenWhileTheProgramRunsIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        static std::atomic<bool> stop{false};
        host::HeadlessPc pc;
        host::StartProgram(pc.Pc(), [] {
          while (!stop.load()) {
          }
          return 0;
        });
        pc.Screen();
      },
      "screen memory read while the program runs");
}
#endif

TEST(HeadlessPc, ClosingEndsAProgramThatWaitsForAKey) {
  host::HeadlessPc pc([] {
    ReadKey();
    return 5;
  });
  pc.Start();
  pc.CloseWindow();
  ASSERT_TRUE(pc.Ended());
  EXPECT_EQ(pc.ExitCode(), 0) << "a close ends the program cleanly, whatever it would have returned";
}

}  // namespace
