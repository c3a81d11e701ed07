#pragma once
// The program's lists are singly linked chains reached through a head. Their nodes live in a
// pool owned by the program state, so that freeing a list of millions of nodes is one cheap step
// (no walk, no deep recursion) and a node costs no allocator overhead of its own: the nodes are
// built in place in chunks that start at about 4 KiB and double up to about 4 MiB, so a list of
// a few nodes stays small and a correlation list of millions of pairs costs little more than
// the size of its records. A list whose length is known ahead can take all its nodes as one run
// and build them in any order (by several threads). The chunks of 2 MiB and more are asked to
// be backed by huge pages where the system offers them on request: filling a list of millions
// of records then costs a page fault per 2 MiB instead of one per 4 KiB.
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class Node>
class NodePool {
 public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;
  ~NodePool() { Clear(); }

  Node* New() {
    if (chunks_.empty() || chunks_.back().built == chunks_.back().capacity) {
      NewChunk(ChunkNodes(grown_));
      ++grown_;
    }
    Chunk& chunk = chunks_.back();
    Node* node = ::new (chunk.nodes.get() + chunk.built) Node();
    ++chunk.built;
    ++size_;
    return node;
  }

  // Room for `count` nodes side by side, counted as nodes of the pool at once: the caller builds
  // every one of them in place (placement new) before the pool is cleared or destroyed.
  Node* NewRun(std::size_t count) {
    if (count == 0) return nullptr;
    NewChunk(count);
    chunks_.back().built = count;
    size_ += count;
    return chunks_.back().nodes.get();
  }

  // Frees every node; the heads must be set to null with it.
  void Clear() {
    for (Chunk& chunk : chunks_) std::destroy_n(chunk.nodes.get(), chunk.built);
    chunks_.clear();
    grown_ = size_ = 0;
  }

  std::size_t Size() const { return size_; }

  // Exchanges the nodes of two pools, as a list built in one program state is handed to another:
  // no node moves, so the list's links stay valid.
  void Swap(NodePool& other) noexcept {
    chunks_.swap(other.chunks_);
    std::swap(grown_, other.grown_);
    std::swap(size_, other.size_);
  }

 private:
  static constexpr std::size_t kFirstChunk = std::max<std::size_t>(1, (std::size_t{1} << 12) / sizeof(Node));
  static constexpr std::size_t kLastChunk = std::max<std::size_t>(1, (std::size_t{1} << 22) / sizeof(Node));
  static constexpr std::size_t ChunkNodes(std::size_t chunk) {
    return chunk >= 10 ? kLastChunk : std::min(kLastChunk, kFirstChunk << chunk);
  }
  static constexpr std::size_t kHugePage = std::size_t{1} << 21;

  struct Release {
    std::size_t alignment = alignof(Node);
    void operator()(Node* nodes) const { ::operator delete (nodes, std::align_val_t{alignment}); }
  };
  struct Chunk {
    std::unique_ptr<Node, Release> nodes;
    std::size_t capacity = 0;
    std::size_t built = 0;
  };

  // A chunk of 2 MiB or more is whole huge pages (its last bytes, less than a node, unused).
  void NewChunk(std::size_t capacity) {
    std::size_t bytes = capacity * sizeof(Node);
    const bool huge = bytes >= kHugePage;
    const std::size_t alignment = huge ? kHugePage : alignof(Node);
    if (huge) bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* nodes = ::operator new (bytes, std::align_val_t{alignment});
    if (huge) ::madvise(nodes, bytes, MADV_HUGEPAGE);
    chunks_.push_back(Chunk{std::unique_ptr<Node, Release>(static_cast<Node*>(nodes), Release{alignment}), capacity});
  }

  std::vector<Chunk> chunks_;
  std::size_t grown_ = 0;  // chunks made by New, which sets the size of the next one
  std::size_t size_ = 0;
};
