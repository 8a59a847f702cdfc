#pragma once

// The part of the C preprocessor that resource scripts use: comments, #include of local files
// (system headers are skipped: their names are built in), object-like #define, #undef,
// #ifdef/#ifndef/#else/#endif and #pragma.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rcgen {

class RcPreprocessor {
 public:
  struct Line {
    std::string file;
    int line;
    std::string text;
  };
  struct Define {
    std::string value;
    std::string file;
    int line;
  };

  // What an #include reads: the whole file, or nothing when it is no regular file or cannot be
  // read.
  using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;
  static std::optional<std::string> ReadFromDisk(const std::filesystem::path& path);

  RcPreprocessor() : read_(ReadFromDisk) {}
  explicit RcPreprocessor(FileReader read) : read_(std::move(read)) {}

  void ReadFile(const std::filesystem::path& path);
  void ReadText(const std::string& text, const std::string& name,
                const std::filesystem::path& folder);

  const std::vector<Line>& Lines() const { return lines_; }
  const std::map<std::string, Define>& Defines() const { return defines_; }

 private:
  static constexpr int kMaxIncludeDepth = 16;

  void Process(const std::string& text, const std::string& name,
               const std::filesystem::path& folder, int depth);
  void Directive(const std::string& body, const std::string& name, int line,
                 const std::filesystem::path& folder, int depth, std::vector<bool>& active);
  void Include(const std::filesystem::path& path, const std::string& from, int line, int depth);

  FileReader read_;
  std::vector<Line> lines_;
  std::map<std::string, Define> defines_;
};

}  // namespace rcgen
