// Multicast event: handlers run in the order added. Removing a handler while the event runs is
// safe (it is skipped); handlers added while it runs wait for the next Invoke.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    int id = ++nextId_;
    slots_.push_back({id, std::move(h)});
    return id;
  }
  int operator+=(Handler h) { return Add(std::move(h)); }
  void Remove(int id) {
    for (auto& s : slots_)
      if (s.id == id) s.id = 0;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& s : slots_) s.id = 0;
    if (depth_ == 0) slots_.clear();
  }
  bool Empty() const {
    for (auto& s : slots_)
      if (s.id) return false;
    return true;
  }
  int Count() const {
    int n = 0;
    for (auto& s : slots_) n += s.id ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i)
      if (slots_[i].id) slots_[i].fn(args...);
    if (--depth_ == 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Slot {
    int id;
    Handler fn;
  };
  void Compact() {
    std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
  }
  std::vector<Slot> slots_;
  int nextId_ = 0;
  int depth_ = 0;
};

}  // namespace engine
