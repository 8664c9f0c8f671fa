// What the PC offers a program of the desktop it runs on: the window title
// and the clipboard through interrupt 2Fh, as a Windows host gives them, and
// the keyboard's interrupt held back through the interrupt controller.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "test_support.h"
#include "machine/machine.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"

namespace {

TEST(DesktopServices, TheTitleIsTheApplicationsAndAStarInFrontMeansUnsavedWork) {
  LibraryPc library;
  host::Machine& pc = library.Pc;
  pc.ProgramRunning = true;  // the library calls stand in for a running program
  EXPECT_FALSE(host::HasUnsavedWork(pc));
  SetWindowTitle("EMBER.GLY (/home/a) - Glyfo");
  uint64_t version = 0;
  std::string title;
  ASSERT_TRUE(host::TakeNewTitle(pc, version, title));
  EXPECT_EQ(title, "EMBER.GLY (/home/a) - Glyfo");
  EXPECT_FALSE(host::TakeNewTitle(pc, version, title));
  EXPECT_FALSE(host::HasUnsavedWork(pc));
  SetWindowTitle("*EMBER.GLY (/home/a) - Glyfo");
  EXPECT_TRUE(host::TakeNewTitle(pc, version, title));
  EXPECT_TRUE(host::HasUnsavedWork(pc));
  // Only the application's title (DX 0) is offered; another leaves it.
  const char text[] = "a virtual machine's";
  Registers regs;
  regs.AX = SetTitleFunction;
  regs.DX = 1;
  regs.EsDi = text;
  Int2Fh(regs);
  EXPECT_EQ(regs.AX, 0);
  EXPECT_EQ(pc.Desktop.Title, "*EMBER.GLY (/home/a) - Glyfo");
  pc.ProgramRunning = false;
  EXPECT_FALSE(host::HasUnsavedWork(pc));  // an ended program has nothing to lose
}

TEST(DesktopServices, TheClipboardKeepsTextAndRefusesCallsOutsideOpenAndClose) {
  LibraryPc library;
  host::Machine& pc = library.Pc;
  String text;
  EXPECT_EQ(ReadClipboardText(text), ClipboardRead::NoText);  // empty
  ASSERT_TRUE(PutClipboardText("#.\n.#\n"));
  uint64_t version = 0;
  std::string written;
  ASSERT_TRUE(host::TakeClipboardWrite(pc, version, written));
  EXPECT_EQ(written, "#.\n.#\n");
  ASSERT_EQ(ReadClipboardText(text), ClipboardRead::Text);
  EXPECT_EQ(text.View(), "#.\n.#\n");
  EXPECT_FALSE(pc.Desktop.ClipboardOpen);
  // Without an open, a write is refused; a second open while open too.
  char data[] = "x";
  Registers regs;
  regs.AX = MakeWord(ClipboardFunctions, 0x03);
  regs.DX = 7;
  regs.EsBx = data;
  regs.CX = 2;
  Int2Fh(regs);
  EXPECT_EQ(regs.AX, 0);
  EXPECT_EQ(pc.Desktop.Clipboard, "#.\n.#\n");
  // More than a program's buffer is not read.
  pc.Desktop.Clipboard = std::string(300, '#');
  EXPECT_EQ(ReadClipboardText(text), ClipboardRead::NoText);
}

TEST(DesktopServices, AHostThatServesTheClipboardIsAskedAtEachRead) {
  LibraryPc library;
  host::Machine& pc = library.Pc;
  pc.Desktop.HostServesClipboard = true;
  pc.Desktop.AnswerWaitMilliseconds = 10'000;  // a busy machine's answering thread may be slow to run
  int wakes = 0;
  pc.Desktop.WakeHost = [&] { ++wakes; };
  std::thread desktop([&] {
    for (int answered = 0; answered < 2;) {
      if (!host::ClipboardReadWanted(pc)) {
        std::this_thread::yield();
        continue;
      }
      host::AnswerClipboardRead(pc, answered == 0 ? "from the desktop" : "");
      ++answered;
    }
  });
  String text;
  EXPECT_EQ(ReadClipboardText(text), ClipboardRead::Text);
  EXPECT_EQ(text.View(), "from the desktop");
  EXPECT_EQ(ReadClipboardText(text), ClipboardRead::NoText);  // the desktop's clipboard was emptied meanwhile
  desktop.join();
  EXPECT_GE(wakes, 2);
}

TEST(DesktopServices, KeysTypedWhileTheKeyboardIsHeldComeAfterTheOnesStoredBack) {
  LibraryPc library;
  host::Machine& pc = library.Pc;
  host::PushKey(pc, 'a', 0x1E);
  host::PushKey(pc, 'b', 0x30);
  HoldKeyboard();
  KeyRecord key;
  ASSERT_TRUE(KeyWaiting(key));
  EXPECT_EQ(ReadKey(), 'a');
  host::PushKey(pc, 'c', 0x2E);  // typed now: held outside the buffer
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_FALSE(KeyWaiting(key));
  StoreKey({'a', 0x1E});
  StoreKey({'b', 0x30});
  ReleaseKeyboard();
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(ReadKey(), 'c');
}

}  // namespace
