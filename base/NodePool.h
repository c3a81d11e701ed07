#pragma once
// The program's lists are singly linked chains reached through a head. Their nodes live in a
// pool owned by the program state, so that freeing a list of millions of nodes is one cheap step
// (no walk, no deep recursion) and a node costs no allocator overhead of its own: the nodes are
// built in place in chunks that start at about 4 KiB and double up to about 4 MiB, so a list of
// a few nodes stays small and a correlation list of millions of pairs costs little more than
// the size of its records.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <class Node>
class NodePool {
 public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;
  ~NodePool() { Clear(); }

  Node* New() {
    if (chunks_.empty() || used_ == ChunkNodes(chunks_.size() - 1)) {
      const std::size_t bytes = ChunkNodes(chunks_.size()) * sizeof(Node);
      chunks_.emplace_back(static_cast<Node*>(::operator new (bytes, std::align_val_t{alignof(Node)})));
      used_ = 0;
    }
    Node* node = ::new (chunks_.back().get() + used_) Node();
    ++used_;
    ++size_;
    return node;
  }

  // Frees every node; the heads must be set to null with it.
  void Clear() {
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
      const std::size_t built = c + 1 == chunks_.size() ? used_ : ChunkNodes(c);
      std::destroy_n(chunks_[c].get(), built);
    }
    chunks_.clear();
    used_ = size_ = 0;
  }

  std::size_t Size() const { return size_; }

 private:
  static constexpr std::size_t kFirstChunk = std::max<std::size_t>(1, (std::size_t{1} << 12) / sizeof(Node));
  static constexpr std::size_t kLastChunk = std::max<std::size_t>(1, (std::size_t{1} << 22) / sizeof(Node));
  static constexpr std::size_t ChunkNodes(std::size_t chunk) {
    return chunk >= 10 ? kLastChunk : std::min(kLastChunk, kFirstChunk << chunk);
  }

  struct Release {
    void operator()(Node* chunk) const { ::operator delete (chunk, std::align_val_t{alignof(Node)}); }
  };
  std::vector<std::unique_ptr<Node, Release>> chunks_;
  std::size_t used_ = 0;  // nodes built in the last chunk
  std::size_t size_ = 0;
};
