#pragma once

// A fault in a resource script, located at file:line.

#include <stdexcept>
#include <string>

namespace rcgen {

class RcError : public std::runtime_error {
 public:
  RcError(std::string file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + message),
        file_(std::move(file)),
        line_(line) {}

  const std::string& File() const { return file_; }
  int Line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

}  // namespace rcgen
