#include "runtime.h"

#include <climits>
#include <string>

#include "dos_names.h"
#include "host_files/os_calls.h"
#include "machine/pc.h"
#include "host_files/path_parts.h"

uint16_t PendingIoError = 0;

namespace {

StopReasonRecord FailedCall;
StopReasonRecord LastFailure;  // the failed call noted with the last code taken

}  // namespace

void SetIoError(uint16_t code) { PendingIoError = code; }

uint16_t TakeIoError() {
  uint16_t code = PendingIoError;
  PendingIoError = 0;
  if (code != 0) {
    LastFailure = FailedCall;
    LastFailure.Code = code;
  }
  FailedCall = {};
  return code;
}

void NoteFailedCall(const char* operation, std::string_view name, int hostError) {
  FailedCall.Operation = operation;
  FailedCall.Name = HostFromCodePage(name);
  FailedCall.HostError = hostError;
}

namespace {

// A name with a path names its own directory; any other is in the current one.
void PlaceFailedCall(StopReasonRecord& reason) {
  PathParts parts = SplitPath(reason.Name);
  if (!parts.Directory.empty()) {
    std::string directory(parts.Directory), name(parts.Name);
    reason.Directory = directory;
    reason.Name = name;
    return;
  }
  char path[PATH_MAX];
  reason.Directory = OsCurrentDirectory(path, sizeof path) != nullptr ? path : ".";
}

// The code location is the source file and line of the failing check: the
// nearest thing we have to the segment:offset a DOS run-time prints.
std::string CodeLocation(const char* file, int line) {
  return std::string(SplitPath(file).Name) + ":" + std::to_string(line);
}

}  // namespace

void ReportLastFailure(const char* operation, std::string_view name) {
  StopReasonRecord reason = LastFailure;
  reason.Operation = operation;
  reason.Name = HostFromCodePage(name);
  PlaceFailedCall(reason);
  ReportFailure(reason);
}

void CheckIoError(const char* file, int line) {
  if (PendingIoError == 0) return;
  int code = PendingIoError;
  WriteConsole("Runtime error " + std::to_string(code) + " at " + CodeLocation(file, line) + ".\n");
  StopReasonRecord reason = FailedCall;
  reason.Code = code;
  PlaceFailedCall(reason);
  RecordStopReason(reason);
  EndProgram(code);
}

void EndProgram(int code) { throw ProgramEnd{code}; }

void ResetRuntimeVariables() {
  PendingIoError = 0;
  FailedCall = {};
  LastFailure = {};
}
