#include "info/JsonStream.h"

namespace inspect {
namespace {

constexpr int kIndent = 2;

std::string Dumped(const nlohmann::ordered_json& value) {
  return value.dump(kIndent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void JsonStream::Indent(std::size_t depth) {
  for (std::size_t i = 0; i < depth * kIndent; ++i) std::fputc(' ', out_);
}

// An element of an array or the value of a member begins on a line of its own at its depth,
// after a comma when one came before it; a member's value follows its key.
void JsonStream::BeforeElement() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  std::fputs(levels_.back().empty ? "\n" : ",\n", out_);
  levels_.back().empty = false;
  Indent(levels_.size());
}

void JsonStream::Begin(char opener) {
  BeforeElement();
  std::fputc(opener, out_);
  levels_.push_back({opener == '{' ? '}' : ']', true});
}

void JsonStream::End() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (!level.empty) {
    std::fputc('\n', out_);
    Indent(levels_.size());
  }
  std::fputc(level.closer, out_);
}

void JsonStream::Key(const std::string& key) {
  BeforeElement();
  std::fputs(Dumped(key).c_str(), out_);
  std::fputs(": ", out_);
  afterKey_ = true;
}

void JsonStream::Value(const nlohmann::ordered_json& value) {
  BeforeElement();
  // A value's own lines are indented from where it stands.
  const std::string text = Dumped(value);
  std::size_t start = 0;
  for (std::size_t newline = text.find('\n'); newline != std::string::npos;
       newline = text.find('\n', start)) {
    std::fwrite(text.data() + start, 1, newline + 1 - start, out_);
    Indent(levels_.size());
    start = newline + 1;
  }
  std::fwrite(text.data() + start, 1, text.size() - start, out_);
}

}  // namespace inspect
