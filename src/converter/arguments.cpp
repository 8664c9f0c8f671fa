/*
 * Turns the converter's command-line words into one CommandLine, and builds the usage text from
 * the format table's own names. Parsing takes two passes: the first sorts the words into command,
 * operands and options, looking each option up in Rules; the second, once the command is known,
 * checks that it takes each option and stores the values. Counts of operands and required options
 * are checked last. The first mistake ends the parse with its message in Error, so the other
 * fields may then be half filled, and Error has to be looked at before them.
 */
#include "arguments.h"

#include <algorithm>
#include <charconv>

#include "formats/format_table.h"
#include "formats/png_sheet.h"

std::string UsageText() {
  return "usage: glyfo-font info FILE.GLY\n"
         "       glyfo-font export FILE.GLY --to FORMAT [-o OUT] [--scale N] [--grid] [--name NAME] [--force]\n"
         "                [--family NAME] [--copyright TEXT] [--version VERSION] [--vendor NAME]\n"
         "       glyfo-font import FILE [--from FORMAT] -o OUT.GLY [--mode mono|colour] [--description TEXT]\n"
         "                [--crop[=TOP,LEFT]] [--force]\n"
         "       glyfo-font render FILE.GLY TEXT -o OUT.PNG [--scale N] [--force]\n"
         "       glyfo-font --help | --version\n"
         "export formats: " +
         ExportFormatNames() + "; import formats: " + ImportFormatNames() + ",\nby default told by FILE's name (" +
         ImportEndings() +
         ").\n"
         "A FILE or OUT of - is standard input or output. The manual: man glyfo-font (glyfo-font(1)).\n";
}

namespace {

struct OptionRule {
  const char* Name;
  const char* Commands;  // the commands that take it
  bool TakesValue;
};

// A new option needs a row here and a branch in the second pass of ParseCommandLine; with the row
// alone it would be accepted and have no effect.
constexpr OptionRule Rules[] = {
    {"--to", "export", true},
    {"--from", "import", true},
    {"-o", "export import render", true},
    {"--output", "export import render", true},
    {"--scale", "export render", true},
    {"--grid", "export", false},
    {"--name", "export", true},
    {"--family", "export", true},
    {"--copyright", "export", true},
    {"--version", "export", true},  // after export, the font's; else glyfo-font's own
    {"--vendor", "export", true},
    {"--mode", "import", true},
    {"--description", "import", true},
    {"--crop", "import", false},  // its value, TOP,LEFT, is given only with '='
    {"--force", "export import render", false},
    {"-f", "export import render", false},
};

// The spaces around both sides make only whole words match: "export" is found in " export import
// render ", "port" is not.
bool Takes(const OptionRule& rule, const std::string& command) {
  std::string commands = std::string(" ") + rule.Commands + " ";
  return commands.find(" " + command + " ") != std::string::npos;
}

size_t OperandCount(const std::string& command) { return command == "render" ? 2 : 1; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // Options wait here because the command may come after them, as in "-o a.png render f.gly Hi".
  std::vector<std::pair<const OptionRule*, std::string>> options;
  bool onlyOperands = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    // A lone "-" is an operand, for standard input or output, and so is an empty argument, which
    // lets render take an empty text.
    if (onlyOperands || argument == "-" || argument.empty() || argument[0] != '-') {
      // After "--" nothing becomes the command, so the command has to stand before it.
      if (line.Command.empty() && !onlyOperands) line.Command = argument;
      else line.Operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyOperands = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      line.Help = true;
      continue;
    }
    // This depends on the words read so far: "export f.gly --version 2" goes on to the table and
    // takes 2 as its value, while "--version" ahead of the command asks for the converter's own.
    if (argument == "--version" && line.Command != "export") {
      line.Version = true;
      continue;
    }
    std::string value;
    bool hasValue = false;
    // Only long options split, at the first '=': "--name=a=b" gives the value "a=b", while "-o=x"
    // stays whole and is unknown.
    if (size_t equals = argument.find('='); argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = argument.substr(equals + 1);
      argument.resize(equals);
      hasValue = true;
    }
    const OptionRule* rule = nullptr;
    for (const auto& candidate : Rules)
      if (argument == candidate.Name) rule = &candidate;
    if (!rule) {
      line.Error = "unknown option " + argument;
      return line;
    }
    // The next argument is the value whatever it looks like, so "-o -" works and "--name --grid"
    // names the font "--grid".
    if (rule->TakesValue && !hasValue) {
      if (i + 1 >= arguments.size()) {
        line.Error = argument + " needs a value";
        return line;
      }
      value = arguments[++i];
    } else if (!rule->TakesValue && hasValue && argument != "--crop") {
      line.Error = argument + " takes no value";
      return line;
    }
    options.emplace_back(rule, value);
  }
  // Help and version need no command or operands, so they return before those checks; an unknown
  // option or a missing value has already failed above.
  if (line.Help || line.Version) return line;
  if (line.Command.empty()) {
    line.Error = "no command given";
    return line;
  }
  if (line.Command != "info" && line.Command != "export" && line.Command != "import" && line.Command != "render") {
    line.Error = "unknown command " + line.Command;
    return line;
  }
  std::vector<std::string> given;
  for (const auto& [rule, value] : options) {
    if (!Takes(*rule, line.Command)) {
      line.Error = std::string(rule->Name) + " is not an option of " + line.Command;
      return line;
    }
    // Both spellings become one name, so "-o a --output b" counts as given twice.
    std::string name = rule->Name == std::string("--output") ? "-o"
                       : rule->Name == std::string("-f")     ? "--force"
                                                             : rule->Name;
    // A value given twice would leave the user guessing which one counts.
    if (rule->TakesValue && std::find(given.begin(), given.end(), name) != given.end()) {
      line.Error = name + " is given twice";
      return line;
    }
    given.push_back(name);
    if (name == "--to" || name == "--from") line.Format = value;
    else if (name == "-o" || name == "--output") line.Output = value;
    else if (name == "--name") line.Name = value;
    else if (name == "--family") line.Names.Family = value;
    else if (name == "--copyright") line.Names.Copyright = value;
    else if (name == "--version") line.Names.Version = value;
    else if (name == "--vendor") line.Names.Vendor = value;
    else if (name == "--crop") {
      line.Crop.On = true;
      if (!value.empty()) {
        size_t comma = value.find(',');
        // The whole text must be the number: "8x", "+8" and an empty part all fail.
        auto number = [](std::string_view text, int& out) {
          auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
          return error == std::errc() && end == text.data() + text.size() && out >= 0 && out < MostCropSide;
        };
        // The missing comma is tested first, since npos + 1 wraps to 0 and the whole value would
        // be read as the column. "8,16" gives Top 8 and Left 16; "1,2,3" fails at its second
        // comma.
        if (comma == std::string::npos || !number(std::string_view(value).substr(0, comma), line.Crop.Top) ||
            !number(std::string_view(value).substr(comma + 1), line.Crop.Left)) {
          line.Error = "--crop takes TOP,LEFT: the first row and column kept, each 0 to " +
                       std::to_string(MostCropSide - 1);
          return line;
        }
      }
    } else if (name == "--description") {
      line.Description = value;
      // Tells an empty description that was asked for from none given.
      line.HasDescription = true;
    } else if (name == "--grid") line.Grid = true;
    else if (name == "--force" || name == "-f") line.Force = true;
    else if (name == "--mode") {
      if (value != "mono" && value != "colour" && value != "color") {
        line.Error = "--mode takes mono or colour";
        return line;
      }
      line.Colour = value != "mono";
    } else if (name == "--scale") {
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), line.Scale);
      if (error != std::errc() || end != value.data() + value.size() || line.Scale < 1 || line.Scale > MostScale) {
        line.Error = "--scale takes a whole number from 1 to " + std::to_string(MostScale);
        return line;
      }
    }
  }
  if (line.Operands.size() != OperandCount(line.Command)) {
    line.Error = line.Command + (line.Command == "render" ? " takes a font file and a text" : " takes one file");
    return line;
  }
  // Import may leave its format out, since the file's name can tell it; export has to be told.
  if (line.Command == "export" && line.Format.empty()) {
    line.Error = "export needs --to FORMAT";
    return line;
  }
  if ((line.Command == "import" || line.Command == "render") && line.Output.empty()) {
    line.Error = line.Command + " needs -o OUT";
    return line;
  }
  return line;
}
