/*
 * Parses by recursive descent: ParseValue looks at the first character, picks the form and calls
 * itself for members and elements. All steps share the position at_, which moves forward only, and
 * a false from any of them passes up until Parse() turns it into nullopt. Since the position is
 * never reset, a Reader serves for one Parse().
 */
#pragma once
// A small strict JSON reader for the tests of orvant-cli's output: objects, arrays, strings
// (with \uXXXX escapes of the Basic Multilingual Plane), numbers kept as their text, true,
// false, null. Parse() fails on anything else, trailing text included.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jsontest {

// `kind` tells which of the other fields has meaning. The map sorts its names, so `order` is what
// keeps the written sequence for tests that check it.
struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  std::string text;  // a number's text, or a string's content
  std::vector<Value> items;
  std::map<std::string, Value> members;
  std::vector<std::string> order;  // member names in the order written

  // at() throws for a name or index that isn't there, so a wrong lookup ends the test instead of
  // yielding an empty value.
  const Value& operator[](const std::string& name) const { return members.at(name); }
  const Value& operator[](std::size_t index) const { return items.at(index); }
  bool IsNull() const { return kind == Kind::Null; }
};

class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  std::optional<Value> Parse() {
    Value value;
    if (!ParseValue(value)) return std::nullopt;
    Space();
    if (at_ != s_.size()) return std::nullopt;
    return value;
  }

 private:
  void Space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
  }
  // Leading space is skipped even when the character doesn't match; the character itself is then
  // left for the next attempt.
  bool Eat(char c) {
    Space();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Looks at no character beyond the word: in "nullx" the x remains and makes the caller's next
  // step fail. The position must not be past the end, as compare() would throw.
  bool Word(const char* word) {
    const std::string w(word);
    if (s_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }
  bool Digits() {
    const std::size_t start = at_;
    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
    return at_ > start;
  }
  // The caller has made sure that there is a character to read. A leading 0 stands alone, so "01"
  // stops after the 0 and the leftover 1 is refused later.
  bool ParseNumber(Value& value) {
    const std::size_t start = at_;
    if (s_[at_] == '-') ++at_;
    if (at_ < s_.size() && s_[at_] == '0')
      ++at_;
    else if (!Digits())
      return false;
    // The comma steps over the point first, then at least one digit must follow: "1." fails.
    if (at_ < s_.size() && s_[at_] == '.' && (++at_, !Digits())) return false;
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (!Digits()) return false;
    }
    value.kind = Value::Kind::Number;
    value.text = s_.substr(start, at_ - start);
    return true;
  }
  bool ParseString(std::string& out) {
    if (!Eat('"')) return false;
    while (at_ < s_.size() && s_[at_] != '"') {
      const unsigned char c = static_cast<unsigned char>(s_[at_++]);
      // Control characters are allowed only as escapes, so a raw line feed in a string is refused.
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (at_ + 4 > s_.size()) return false;
          const unsigned code = static_cast<unsigned>(std::stoul(s_.substr(at_, 4), nullptr, 16));
          at_ += 4;
          // Writes the code as UTF-8 in one, two or three bytes: 00E9 becomes C3 A9, and 20AC
          // becomes E2 82 AC.
          if (code < 0x80)
            out += static_cast<char>(code);
          else if (code < 0x800)
            out += static_cast<char>(0xC0 | (code >> 6)), out += static_cast<char>(0x80 | (code & 0x3F));
          else
            out += static_cast<char>(0xE0 | (code >> 12)), out += static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (code & 0x3F));
          break;
        }
        default:
          return false;
      }
    }
    // The loop stops at the closing quote or at the end of the text; at the end this fails, so an
    // unclosed string is refused.
    return Eat('"');
  }
  bool ParseValue(Value& value) {
    Space();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') {
      ++at_;
      value.kind = Value::Kind::Object;
      // The empty object is settled before the loop, where each comma demands another member; a
      // trailing comma therefore fails.
      if (Eat('}')) return true;
      do {
        std::string name;
        Value member;
        if (!ParseString(name) || !Eat(':') || !ParseValue(member)) return false;
        // emplace() doesn't insert a name already present, and that makes a duplicate member an
        // error.
        if (!value.members.emplace(name, std::move(member)).second) return false;
        value.order.push_back(name);
      } while (Eat(','));
      return Eat('}');
    }
    if (c == '[') {
      ++at_;
      value.kind = Value::Kind::Array;
      if (Eat(']')) return true;
      do {
        // The element is added first and filled in place; the recursion touches only the element's
        // own lists, so the reference stays valid.
        value.items.emplace_back();
        if (!ParseValue(value.items.back())) return false;
      } while (Eat(','));
      return Eat(']');
    }
    if (c == '"') {
      value.kind = Value::Kind::String;
      return ParseString(value.text);
    }
    // A new Value is already of kind Null, so nothing needs setting.
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      value.kind = Value::Kind::Bool;
      // Both words end in e; the letter before it is u in true and s in false.
      value.boolean = s_[at_ - 1] == 'e' && s_[at_ - 2] == 'u';
      return true;
    }
    return (c == '-' || (c >= '0' && c <= '9')) && ParseNumber(value);
  }

  // Only a reference, so the text must outlive the parsing. The Values hold copies and may be kept
  // longer.
  const std::string& s_;
  std::size_t at_ = 0;
};

}  // namespace jsontest
