/*
 * Streams a JSON text through nlohmann's SAX parser and stops at the first breach of the depth,
 * key, item or duplicate-key limits. An opening bracket pushes a level with its own counter and
 * key set, a closing one pops it, and keys and values count against the innermost level. A handler
 * that returns false has set the problem first, and the entry function hands that back.
 */
#include "files/json_shape.h"

#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

#include "kevris/design/choice_rules.h"

namespace kevris::design {
namespace {

using Json = nlohmann::json;

// Stops the parse at the first problem (returning false ends nlohmann's SAX parse).
class ShapeChecker : public nlohmann::json_sax<Json> {
 public:
  std::optional<JsonShapeProblem> problem;

  bool null() override { return Item(); }
  bool boolean(bool) override { return Item(); }
  bool number_integer(number_integer_t) override { return Item(); }
  bool number_unsigned(number_unsigned_t) override { return Item(); }
  bool number_float(number_float_t, const string_t&) override { return Item(); }
  bool string(string_t&) override { return Item(); }
  bool binary(binary_t&) override { return Item(); }
  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    Level& level = levels_.back();
    // Raised before the test, so key 256 passes and key 257 stops the parse. Keys come only inside
    // an object, so a level is open here.
    if (++level.members > kMostObjectKeys)
      return Fail(Message(MessageId::TooManyKeys, {std::to_string(kMostObjectKeys)}));
    if (!level.keys.insert(key).second) return Fail(Message(MessageId::KeyTwice, {Printable(key)}));
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    problem = JsonShapeProblem{Message(), true};
    return false;
  }

 private:
  struct Level {
    bool object;
    std::size_t members = 0;
    std::unordered_set<std::string> keys;
  };

  bool Fail(Message why) {
    problem = JsonShapeProblem{std::move(why), false};
    return false;
  }
  // A value in the innermost array counts as one of its items (an object's were counted by key).
  bool Item() {
    if (!levels_.empty() && !levels_.back().object && ++levels_.back().members > kMostArrayItems)
      return Fail(Message(MessageId::TooManyItems, {std::to_string(kMostArrayItems)}));
    return true;
  }
  // A container is first an item of the array around it, so it is counted there before its own
  // level exists. With 32 levels open, the next is refused before the push.
  bool Open(bool object) {
    if (!Item()) return false;
    if (levels_.size() == kMostJsonDepth)
      return Fail(Message(MessageId::NestedDeeper, {std::to_string(kMostJsonDepth)}));
    levels_.push_back(Level{object, 0, {}});
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return true;
  }

  std::vector<Level> levels_;
};

}  // namespace

std::optional<JsonShapeProblem> CheckJsonShape(std::string_view text) {
  ShapeChecker checker;
  const bool whole = Json::sax_parse(text.begin(), text.end(), &checker);
  // Looked at before the parse result, since a breached limit makes the parse return false too.
  if (checker.problem) return checker.problem;
  if (!whole) return JsonShapeProblem{"", true};
  return std::nullopt;
}

}  // namespace kevris::design
