#include "loader/touch/ConfigFileReader.h"

#include <cstring>

namespace loader {
namespace {

// Reads are this large, so a lookup costs a handful of reads however long the file is.
constexpr size_t kReadSize = 64 * 1024;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (!IsSpace(c)) return false;
  }
  return true;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

ConfigFileReader::ConfigFileReader(platform::Files& files, const std::string& path)
    : file_(files.OpenForReading(path)) {
  Status = file_ ? kFound : kNotOpen;
}

ConfigFileReader::LineCut ConfigFileReader::Cut(std::string_view line) {
  LineCut cut;
  const size_t nameStart = line.find_first_not_of('=');
  if (nameStart == std::string_view::npos) return cut;
  const size_t nameEnd = line.find('=', nameStart);
  cut.name = line.substr(nameStart, nameEnd - nameStart);
  if (nameEnd == std::string_view::npos) return cut;
  const size_t start = line.find_first_not_of('=', nameEnd);
  if (start == std::string_view::npos) return cut;
  const size_t end = line.find('=', start);
  cut.value =
      line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  return cut;
}

uint32_t ConfigFileReader::ParseNumber(std::string_view text, Base base) {
  return ReadNumber(text, base).value;
}

ConfigFileReader::NumberReading ConfigFileReader::ReadNumber(std::string_view text, Base base) {
  const int radix = base == Base::kHexadecimal ? 16 : 10;
  NumberReading reading;
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    reading.sign = true;
    reading.negative = text[i++] == '-';
  }
  if (radix == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x') {
    reading.prefix = true;
    i += 2;
  }
  uint64_t value = 0;
  for (; i < text.size() && DigitValue(text[i]) < radix; ++i, ++reading.digits) {
    value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(DigitValue(text[i]));
    if (value > UINT32_MAX) {
      reading.tooLarge = true;
      value = UINT32_MAX;
    }
  }
  reading.end = i;
  if (reading.tooLarge) {
    reading.value = UINT32_MAX;
  } else {
    const auto number = static_cast<uint32_t>(value);
    reading.value = reading.negative ? 0u - number : number;
  }
  return reading;
}

bool ConfigFileReader::Rewind() {
  position_ = 0;
  end_ = 0;
  atEnd_ = false;
  lineNumber_ = 0;
  if (!file_->Rewind()) return false;
  // An editor's UTF-8 byte-order mark is no text of the first line: a ';' after it still makes
  // a comment. The first reads may be short, so they are gathered until the mark can be seen.
  if (buffer_.empty()) buffer_.resize(kReadSize);
  while (end_ < kByteOrderMark.size() && !atEnd_) {
    const size_t n = file_->Read(buffer_.data() + end_, buffer_.size() - end_);
    end_ += n;
    atEnd_ = n == 0;
  }
  if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
    position_ = kByteOrderMark.size();
  }
  return true;
}

bool ConfigFileReader::Refill() {
  if (atEnd_) return false;
  if (buffer_.empty()) buffer_.resize(kReadSize);
  end_ = file_->Read(buffer_.data(), buffer_.size());
  position_ = 0;
  // A read error ends the file like its last byte does.
  atEnd_ = end_ == 0;
  return !atEnd_;
}

// A line ends at a line feed, at a carriage return and line feed (the return counts as the line's
// text, as it always has), or at a carriage return alone, as old editors write them; a file of
// lone returns would otherwise be one line, and every key in it would take the first value.
//
// Two choices for lines the file should not hold, both so that nothing hides the lines after
// them: a blank line is read past and a last line without a line end is read like any other.
// A line longer than kLineLength is skipped whole, also where it spans two reads: a cut line
// could give a key another number than the file says (a name of 240 characters and then
// "Frequency=12345" would read 1234), and its rest is never read as a line of its own.
bool ConfigFileReader::ReadLine(std::string_view& line) {
  if (!ReadRawLine(line)) return false;
  ++lineNumber_;
  if (observer_) observer_->OnLine(lineNumber_, line);
  return true;
}

bool ConfigFileReader::ReadRawLine(std::string_view& line) {
  carried_.clear();
  size_t length = 0;             // characters of a line that spans reads, its end not counted
  bool carrying = false;         // the line began in an earlier read
  bool returnAtReadEnd = false;  // a read ended in a carriage return: a line feed may follow
  // Ends the carried line with `ending` (nothing at the end of the file); false when it was too
  // long and is skipped.
  const auto finish = [&](std::string_view ending) {
    carrying = false;
    if (length > kLineLength) {
      ++lineNumber_;
      if (observer_) observer_->OnLongLine(lineNumber_, carried_);
      length = 0;
      carried_.clear();
      return false;
    }
    carried_.append(ending);
    line = carried_;
    return true;
  };
  const auto carry = [&](std::string_view text) {
    carrying = true;
    length += text.size();
    // Only an observer gets to see a long line whole; the load keeps no more than it reads.
    if (length <= kLineLength || observer_) carried_.append(text);
  };
  for (;;) {
    if (position_ == end_ && !Refill()) {
      return carrying && finish(returnAtReadEnd ? "\r" : "");
    }
    const char* start = buffer_.data() + position_;
    const size_t available = end_ - position_;
    if (returnAtReadEnd) {
      returnAtReadEnd = false;
      if (*start == '\n') {
        ++position_;
        carry("\r");
        if (finish("\n")) return true;
      } else if (finish("\r")) {
        return true;
      }
      continue;
    }
    size_t stop = 0;
    while (stop < available && start[stop] != '\n' && start[stop] != '\r') ++stop;
    if (stop == available || (start[stop] == '\r' && stop + 1 == available)) {
      position_ += available;
      carry(std::string_view(start, stop));
      returnAtReadEnd = stop < available;
      continue;
    }
    // The line's text, a carriage return before a line feed included, then its end.
    const size_t text = start[stop] == '\r' && start[stop + 1] == '\n' ? stop + 1 : stop;
    position_ += text + 1;
    if (!carrying && text <= kLineLength) {
      line = std::string_view(start, text + 1);  // the usual line: read in place
      return true;
    }
    carry(std::string_view(start, text));
    if (finish(std::string_view(start + text, 1))) return true;
  }
}

int32_t ConfigFileReader::FindKey(std::string_view key) {
  if (!file_) return kNotOpen;
  if (!Rewind()) return kNotFound;
  std::string_view line;
  while (ReadLine(line)) {
    if (line.empty() || line.front() == ';' || line.find(key) == std::string_view::npos) continue;
    // A line that names the key but gives it no value (no '=' after the name, or only blanks)
    // sets nothing: it is passed over, so a heading that names a key cannot hide its setting.
    const std::optional<std::string_view> value = Cut(line).value;
    if (!value || IsBlank(*value)) {
      if (observer_) observer_->OnKeyWithoutValue(lineNumber_, key);
      continue;
    }
    ValueText.assign(*value);
    if (observer_) observer_->OnSetting(lineNumber_, key, line.find(key), *value);
    return kFound;
  }
  return kNotFound;
}

void ConfigFileReader::ReadAllLines() {
  if (!file_ || !Rewind()) return;
  std::string_view line;
  while (ReadLine(line)) {
  }
}

bool ConfigFileReader::ReadValue(std::string_view key, Base base) {
  Status = FindKey(key);
  if (Status != kFound) return false;
  Value = ParseNumber(ValueText, base);
  return true;
}

}  // namespace loader
