// rcgen: turns a resource script into the simulated computer's template table.
//   rcgen INPUT.rc OUTPUT.cpp FUNCTION HEADER

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/rcgen/CppWriter.h"
#include "tools/rcgen/RcError.h"
#include "tools/rcgen/RcReader.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: rcgen INPUT.rc OUTPUT.cpp FUNCTION HEADER\n";
    return 2;
  }
  const std::filesystem::path input = argv[1];
  const std::filesystem::path output = argv[2];
  try {
    const rcgen::ResourceScript script = rcgen::RcReader::ReadFile(input);
    const std::string code =
        rcgen::CppWriter::Write(script, input.filename().string(), argv[3], argv[4]);
    // Written aside and renamed, so a failed run never leaves half a source behind.
    std::filesystem::path partial = output;
    partial += ".part";
    {
      std::ofstream file(partial, std::ios::binary | std::ios::trunc);
      file << code;
      if (!file) {
        std::cerr << output.string() << ": error: cannot write the output\n";
        return 1;
      }
    }
    std::filesystem::rename(partial, output);
  } catch (const rcgen::RcError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "rcgen: error: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
