#pragma once
// Diagnostic output: a log file on a unit number of the caller's choice, one
// message line echoed to standard output and the log, and an error report from
// a status record that other modules (non-dimensional scaling) fill in.
#include <string>
#include <string_view>

namespace zenvir {

// Error report: set by the module that detected the error, never cleared by it.
// The three texts are written as 72-character fields.
struct StatusRecord {
  bool flag = false;    // true once an error was detected
  std::string modname;  // module name
  std::string subname;  // routine name
  std::string message;  // what went wrong
};

struct ModuleState {
  int idf = 0;          // unit of the open log file; 0 or less: no log
  std::string msg;      // the line that xmessage writes (78 characters)
  StatusRecord status;  // the error report that xerror writes
};

// The module's one state object.
ModuleState& state();

inline constexpr std::size_t msg_length = 78;
inline constexpr std::size_t status_text_length = 72;

// Opens "<name>.log" as the log on `unit` (unit 1 or more): at its end when
// append is true, else from its start (its old content is replaced). A log that
// cannot be opened leaves logging off (idf = 0): lines go to standard output only.
void imessage(int unit, bool append, std::string_view name);

// Writes one blank and msg as 78 characters to standard output and to the log.
void xmessage();

// Writes the status record to `unit` (the log's unit, 0 for standard error, any
// other unit to standard output): three lines " MOD: ", " SUB: ", " MSG: " each
// with its 72-character text when the flag is set, else " NO ERROR DETECTED".
// Then closes the log.
void xerror(int unit);

}  // namespace zenvir
