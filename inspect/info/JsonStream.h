// A JSON document written as it is made, piece by piece, so that a document of millions of
// records never stands whole in memory. The text is the same as nlohmann-json's dump with an
// indent of two spaces (keys in the order given; bytes that are not UTF-8 replaced).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace inspect {

class JsonStream {
 public:
  explicit JsonStream(std::FILE* out) : out_(out) {}

  void BeginObject() { Begin('{'); }
  void BeginArray() { Begin('['); }
  void End();
  // The key of the next member of the object being written.
  void Key(const std::string& key);
  // A whole value (small: a record, a number), written at the place it stands in.
  void Value(const nlohmann::ordered_json& value);
  // A member made of a key and a whole value.
  void Member(const std::string& key, const nlohmann::ordered_json& value) {
    Key(key);
    Value(value);
  }

 private:
  struct Level {
    char closer;
    bool empty;
  };
  void Begin(char opener);
  void BeforeElement();
  void Indent(std::size_t depth);

  std::FILE* out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace inspect
