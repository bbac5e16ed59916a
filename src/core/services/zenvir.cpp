#include "core/services/zenvir.hpp"

#include <cstdio>
#include <string>

namespace zenvir {

namespace {

ModuleState module_state;
std::FILE* log_file = nullptr;  // the file open on unit idf

// A line: `label` followed by the text as a field of n characters (cut or blank-padded).
std::string line_of(std::string_view label, std::string_view s, std::size_t n) {
  std::string r(label);
  r.append(s.substr(0, n));
  r.resize(label.size() + n, ' ');
  return r;
}

void close_log() {
  if (log_file) std::fclose(log_file);
  log_file = nullptr;
  module_state.idf = 0;
}

void write_line(std::FILE* f, const std::string& line) {
  std::fputs(line.c_str(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

}  // namespace

ModuleState& state() { return module_state; }

void imessage(int unit, bool append, std::string_view name) {
  close_log();
  std::string path(name);
  path += ".log";
  // Append keeps what the log holds; otherwise writing starts at its beginning.
  log_file = std::fopen(path.c_str(), append ? "a" : "w");
  module_state.idf = log_file ? unit : 0;
  if (module_state.idf <= 0 && log_file) {
    std::fclose(log_file);
    log_file = nullptr;
  }
}

void xmessage() {
  const std::string line = line_of(" ", module_state.msg, msg_length);
  write_line(stdout, line);
  if (module_state.idf >= 1 && log_file) write_line(log_file, line);
}

void xerror(int unit) {
  std::FILE* out = stdout;
  if (unit >= 1 && unit == module_state.idf && log_file)
    out = log_file;
  else if (unit == 0)
    out = stderr;
  const StatusRecord& s = module_state.status;
  if (s.flag) {
    write_line(out, line_of(" MOD: ", s.modname, status_text_length));
    write_line(out, line_of(" SUB: ", s.subname, status_text_length));
    write_line(out, line_of(" MSG: ", s.message, status_text_length));
  } else {
    write_line(out, " NO ERROR DETECTED");
  }
  close_log();
}

}  // namespace zenvir
