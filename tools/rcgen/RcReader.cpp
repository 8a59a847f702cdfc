/*
 * Runs the reading stages in order, preprocessing, tokenizing and parsing; the two entry points
 * differ in where the text comes from.
 */
#include "tools/rcgen/RcReader.h"

#include <utility>

#include "tools/rcgen/RcLexer.h"
#include "tools/rcgen/RcParser.h"

namespace rcgen {

namespace {

ResourceScript Parse(const RcPreprocessor& source) {
  // The parser keeps a reference to the define table, so source must outlive it. The table is
  // already in its final state here.
  RcParser parser(RcLexer::Tokenize(source.Lines()), source.Defines());
  return parser.Parse();
}

}  // namespace

ResourceScript RcReader::ReadFile(const std::filesystem::path& path) {
  RcPreprocessor source;
  source.ReadFile(path);
  return Parse(source);
}

ResourceScript RcReader::ReadText(const std::string& text, const std::string& name,
                                  const std::filesystem::path& folder,
                                  RcPreprocessor::FileReader read) {
  RcPreprocessor source(std::move(read));
  source.ReadText(text, name, folder);
  return Parse(source);
}

}  // namespace rcgen
