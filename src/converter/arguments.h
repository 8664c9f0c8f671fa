#pragma once
// glyfo-font's command line: a command, its files and its options.
#include <string>
#include <vector>

#include "formats/font_formats.h"

struct CommandLine {
  std::string Command;                // info, export, import, render; empty with --help or --version
  std::vector<std::string> Operands;  // the files (and the text to render)
  std::string Format;                 // --to or --from
  std::string Output;                 // -o; empty when not given
  std::string Name;                   // --name, for C headers
  FontNames Names;                    // --family, --copyright, --version VERSION, --vendor
  std::string Description;            // --description, for import
  CropRequest Crop;                   // --crop[=TOP,LEFT], for import
  bool HasDescription = false;
  int Scale = 1;
  bool Grid = false;
  bool Force = false;
  bool Colour = false;  // --mode colour
  bool Help = false;
  bool Version = false;
  std::string Error;  // a usage error, one line
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// The help, with the formats of the table.
std::string UsageText();
