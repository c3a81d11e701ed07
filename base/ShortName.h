#pragma once
// A compact, always-whole text for records held by the million (correlation pairs):
// up to 15 bytes live inline in the record, a longer text on the heap.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ShortName {
 public:
  ShortName() { Clear(); }
  ShortName(std::string_view text) {
    Clear();
    Assign(text);
  }  // NOLINT: converts like a string
  // An inline text is copied as its 16 bytes: a correlation list copies millions of names.
  ShortName(const ShortName& other) {
    if (other.OnHeap())
      Clear(), Assign(other.view());
    else
      CopyInline(other);
  }
  ShortName(ShortName&& other) noexcept;
  ShortName& operator=(const ShortName& other) {
    if (this == &other) return *this;
    if (OnHeap() || other.OnHeap())
      Assign(other.view());
    else
      CopyInline(other);
    return *this;
  }
  ShortName& operator=(ShortName&& other) noexcept;
  ShortName& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ~ShortName() {
    if (OnHeap()) Release();
  }

  void Assign(std::string_view text);
  std::string_view view() const;
  std::string str() const { return std::string(view()); }
  const char* c_str() const;
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }
  operator std::string_view() const { return view(); }  // NOLINT
  friend bool operator==(const ShortName& a, std::string_view b) { return a.view() == b; }

 private:
  static constexpr std::size_t kInline = 15;
  static constexpr std::uint8_t kHeap = 0xFF;
  // A heap text keeps its pointer in bytes 0 to 7 and its size in bytes 8 to 11.
  void Clear() {
    bytes_[0] = '\0';
    tag_ = 0;
  }
  void CopyInline(const ShortName& other) { std::memcpy(bytes_, other.bytes_, sizeof bytes_), tag_ = other.tag_; }
  void Release();
  bool OnHeap() const { return tag_ == kHeap; }
  char* HeapData() const;
  std::uint32_t HeapSize() const;

  alignas(8) char bytes_[kInline];
  std::uint8_t tag_;  // inline length, or kHeap
};
static_assert(sizeof(ShortName) == 16);
