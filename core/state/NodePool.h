#pragma once
// The program's lists are singly linked chains reached through a head. Their nodes live in a
// pool owned by the program state, so that freeing a list of millions of nodes is one cheap step
// (no walk, no deep recursion) and a node costs no allocator overhead of its own.
#include <deque>

template <class Node>
class NodePool {
 public:
  Node* New() { return &nodes_.emplace_back(); }
  void Clear() { nodes_.clear(); }  // frees every node; the heads must be set to null with it
  std::size_t Size() const { return nodes_.size(); }

 private:
  std::deque<Node> nodes_;
};
