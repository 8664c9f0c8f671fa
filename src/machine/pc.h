#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The PC as the program sees it: software interrupts, I/O ports, the screen
// window, the vector table, the wait for the next tick and standard output.
// These are the only ways the program's code reaches the machine, and the
// names here are shared by both sides of it.

// The register record a DOS program hands to a software interrupt. Only the
// registers the program's calls use are modelled; ES:DX, ES:BX and ES:DI,
// where a call takes a table or a buffer, are plain pointers.
struct Registers {
  uint16_t AX = 0;
  uint16_t BX = 0;
  uint16_t CX = 0;
  uint16_t DX = 0;
  uint16_t Flags = 0;  // what the call leaves in FLAGS; only ZeroFlag is used
  uint16_t SI = 0;
  const void* EsDx = nullptr;
  void* EsBx = nullptr;        // the clipboard's data
  const void* EsDi = nullptr;  // the title's text
};
constexpr uint16_t ZeroFlag = 0x0040;

inline uint8_t HighByte(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
inline uint8_t LowByte(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
inline uint16_t MakeWord(uint8_t high, uint8_t low) { return static_cast<uint16_t>((high << 8) | low); }

// An interrupt handler is a plain function; "calling it as an interrupt
// would" is calling it.
using InterruptHandler = void (*)();

constexpr uint8_t TimerTickVector = 0x1C;

// The VGA colour registers' ports: a write index, a read index and the data
// port that takes or gives three 6-bit levels per register.
constexpr uint16_t DacReadIndexPort = 0x3C7;
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;

// The video modes of this PC's adapter, by VESA mode number, which is also the
// program's table of them. Text mode (03h) has no pixels.
struct VideoModeRecord {
  uint16_t ModeNumber;
  int16_t Width;
  int16_t Height;
};

inline constexpr VideoModeRecord VideoModeTable[7] = {
    {0x03, 0, 0},      {0x13, 320, 200},   {0x100, 640, 400},   {0x101, 640, 480},
    {0x103, 800, 600}, {0x105, 1024, 768}, {0x107, 1280, 1024},
};

// The functions the program calls, as the two sides of each interrupt name them.
// Interrupt 10h, the video BIOS: function in AX; the refresh switch is the
// alternate select function (AH) with its subfunction in BL and the setting in AL.
enum class VideoFunction : uint16_t {
  SetVesaMode = 0x4F02,  // BX the mode; bit 15 keeps video memory
  VesaWindow = 0x4F05,   // BH 0 sets window BL to bank DX, BH 1 reads it
  SetDacBlock = 0x1012,  // BX first register, CX count, ES:DX the levels
};
constexpr uint8_t AlternateSelectFunction = 0x12;
constexpr uint8_t RefreshSubfunction = 0x36;  // AL 0 on, 1 off
constexpr uint16_t VesaSucceeded = 0x004F;    // what a VESA function leaves in AX
// Interrupt 16h, the keyboard BIOS: function in AH.
constexpr uint8_t WaitForKeyFunction = 0x00;  // AH scan, AL char of the key taken
constexpr uint8_t KeyStatusFunction = 0x01;   // ZF set when none waits, else AX the next key, left waiting
constexpr uint8_t StoreKeyFunction = 0x05;    // CH scan, CL char put last; AL 0 stored, 1 buffer full
// The interrupt controller's mask register: a set bit holds back that
// interrupt. While the keyboard's is held, typed keys wait outside the BIOS
// buffer and come in, in their order, when it is let through again.
constexpr uint16_t InterruptMaskPort = 0x21;
constexpr uint8_t KeyboardInterruptBit = 0x02;
// Interrupt 2Fh, the multiplex interrupt, as a Windows host offers it: AX
// 168Eh with DX 0 sets the window's title to the ASCIIZ text at ES:DI (AX 1
// when set); AH 17h the clipboard, function in AL: 00h AX the version, 01h
// open, 02h empty, 03h set DX-format data of SI:CX bytes from ES:BX, 04h DX:AX
// the size of the DX-format data (0 for none; BX 1 with it while the host's
// clipboard has not answered yet: ask again later), 05h copy it to ES:BX, 08h
// close; each leaves AX 0 when it failed. Text formats only (1 and 7).
constexpr uint16_t SetTitleFunction = 0x168E;
constexpr uint8_t ClipboardFunctions = 0x17;
// Interrupt 33h, the mouse driver: function in AX.
enum class MouseFunction : uint16_t {
  Reset = 0,  // AX FFFFh when installed, BX the buttons
  Show = 1,
  Hide = 2,
  Poll = 3,            // BX buttons, CX column, DX row
  SetColumnRange = 7,  // CX, DX the bounds
  SetRowRange = 8,     // CX, DX the bounds
};

constexpr uint16_t FunctionNumber(VideoFunction function) { return static_cast<uint16_t>(function); }
constexpr uint16_t FunctionNumber(MouseFunction function) { return static_cast<uint16_t>(function); }

// Thrown out of the program's waits once the host has asked it to end (the
// window was closed); the program's entry catches it and shuts down.
struct CloseRequest {};

void Int10h(Registers& regs);  // video BIOS with VESA functions
void Int16h(Registers& regs);  // keyboard BIOS: functions 00h, 01h and 05h
void Int2Fh(Registers& regs);  // multiplex: the window title and the clipboard
void Int33h(Registers& regs);  // mouse driver
void PortOut(uint16_t port, uint8_t value);
uint8_t PortIn(uint16_t port);
uint8_t* ScreenWindow();  // A000h:0000, 64 KiB into banked video memory
InterruptHandler ReadVectorTable(uint8_t vector);
void WriteVectorTable(uint8_t vector, InterruptHandler handler);
void WaitForTick();  // blocks until the next timer tick; an idle PC uses no CPU
void WriteConsole(std::string_view text);
// What a run-time stop hands the host before the program ends, so that the
// host can tell a person what to mend: the DOS code, the operation that
// failed ("create", or empty where the run-time knows none), the file's name
// and its host directory, and the host's error number (0 where the platform
// itself refused).
struct StopReasonRecord {
  int Code = 0;
  std::string Operation;
  std::string Name;
  std::string Directory;
  int HostError = 0;
};
void RecordStopReason(const StopReasonRecord& reason);
// A failure the program goes on after (a save that could not write), in the
// same words, for the host to tell a person at once.
void ReportFailure(const StopReasonRecord& reason);
// What the program edits, for a host to show beside the screen (the whole
// font at a glance): the glyphs, whether they are Colour and the one being
// edited. The program names a procedure that fills this record; the machine
// calls it on the program's own thread each time it publishes a frame, so
// that the font a host shows always agrees with the screen it shows. The
// procedure must not call the machine.
constexpr int FontViewGlyphCount = 100;
struct FontViewRecord {
  uint8_t Pixels[FontViewGlyphCount * 64] = {};  // glyph g, row r, column c at g * 64 + r * 8 + c
  bool Colour = false;                           // else Mono: a pixel of 1 is ink
  uint8_t CurrentGlyph = 0;
  // The rest of what a save writes, for a host's copy of unsaved work: the
  // description (all 22 characters a file holds, and how many it shows),
  // whether anything differs from the font's file, and that file: its host
  // directory, its name as the file list shows it and its name on the host,
  // all empty where the font belongs to no file or its directory cannot be told.
  uint8_t Description[22] = {};
  uint8_t DescriptionLength = 0;
  bool Unsaved = false;
  std::string FontDirectory;
  std::string FontName;
  std::string FontHostName;
};
using FontViewHandler = void (*)(FontViewRecord& view);
void SetFontViewHandler(FontViewHandler handler);  // nullptr: nothing to show
// Work of an earlier run that a person chose to have back, handed over by the
// host before the program starts: the font file it belongs to, named as the
// font view names it, and what lay on top of that file's font.
struct RecoveredFontRecord {
  std::string FontDirectory;
  std::string FontName;
  uint8_t Pixels[FontViewGlyphCount * 64] = {};
  bool Colour = false;
  uint8_t Description[22] = {};
  uint8_t DescriptionLength = 0;
  uint8_t Levels[48] = {};  // colour registers 0 to 15, three 6-bit levels each
};
// True, and the work in font, once, when the host has handed some over.
bool TakeRecoveredFont(RecoveredFontRecord& font);
// The glyph a person chose in the host's view of the font, for the program to
// show as it shows a glyph its own controls step to; -1 when none waits.
int TakeGlyphChoice();
// The font file a person chose in the host's list of the directory's files,
// by its DOS name, for the program to load as its own list loads one; false
// when none waits.
bool TakeFontChoice(std::string& name);
// Whether the host changed the directory under the program since the last
// call (a file put there from outside): its list is read again.
bool TakeRelistRequest();
// The host's processors, for work the program splits into pieces that touch
// nothing of one another's: runs work(index, context) for every index below
// count, several at once where the host has cores to give, and returns when
// all have run. The host's own file calls are the work it is for: a DOS
// machine has one processor, but the disk behind it here is the host's.
using SideBySideWork = void (*)(size_t index, void* context);
void RunSideBySide(size_t count, SideBySideWork work, void* context);
