/*
 * Stores a text either in the object's own bytes or in a heap buffer it owns, with tag_ telling
 * which. Assign is where a buffer is allocated; moves hand it over and Release frees it.
 */
#include "base/ShortName.h"

#include <cstring>

char* ShortName::HeapData() const {
  char* data = nullptr;
  std::memcpy(&data, bytes_, sizeof data);
  return data;
}

std::uint32_t ShortName::HeapSize() const {
  std::uint32_t size = 0;
  std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
  return size;
}

void ShortName::Release() {
  if (OnHeap()) delete[] HeapData();
  Clear();
}

void ShortName::Assign(std::string_view text) {
  // The text may point into the buffer that Release is about to free, so it is copied first.
  if (OnHeap() && text.data() >= HeapData() && text.data() < HeapData() + HeapSize()) {
    std::string copy(text);  // assigning a part of itself
    Assign(copy);
    return;
  }
  Release();
  // 14 bytes plus the terminator fill the 15 inline ones, so a 15-byte text goes to the heap.
  if (text.size() < kInline) {
    std::memcpy(bytes_, text.data(), text.size());
    bytes_[text.size()] = '\0';
    tag_ = static_cast<std::uint8_t>(text.size());
    return;
  }
  char* data = new char[text.size() + 1];
  std::memcpy(data, text.data(), text.size());
  data[text.size()] = '\0';
  const auto size = static_cast<std::uint32_t>(text.size());
  std::memcpy(bytes_, &data, sizeof data);
  std::memcpy(bytes_ + sizeof data, &size, sizeof size);
  tag_ = kHeap;
}

ShortName::ShortName(ShortName&& other) noexcept {
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  tag_ = other.tag_;
  // Without this both objects would own one buffer and free it twice.
  other.Clear();
}

ShortName& ShortName::operator=(ShortName&& other) noexcept {
  if (this != &other) {
    Release();
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    tag_ = other.tag_;
    other.Clear();
  }
  return *this;
}

std::string_view ShortName::view() const {
  if (OnHeap()) return {HeapData(), HeapSize()};
  return {bytes_, tag_};
}

const char* ShortName::c_str() const { return OnHeap() ? HeapData() : bytes_; }
