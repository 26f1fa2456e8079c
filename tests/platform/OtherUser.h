// File modes that stop the test's own process: as root, whose writes no mode stops, the
// effective ids become those of "nobody" for the life of the object (files owned by root with
// modes 0755/0644 are then read-only to it); as any other user, modes apply already.
#pragma once
#include <unistd.h>

namespace testutil {

class AsOtherUser {
 public:
  static constexpr uid_t kNobody = 65534;
  AsOtherUser() {
    if (::geteuid() != 0) return;
    switched_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    if (!switched_) Restore();
  }
  ~AsOtherUser() {
    if (switched_) Restore();
  }
  AsOtherUser(const AsOtherUser&) = delete;
  AsOtherUser& operator=(const AsOtherUser&) = delete;
  static bool Root() { return ::geteuid() == 0; }
  // False when running as root could not be left: modes then stop nothing.
  bool ok() const { return switched_ || !wasRoot_; }

 private:
  static void Restore() {
    [[maybe_unused]] int uid = ::seteuid(0);
    [[maybe_unused]] int gid = ::setegid(0);
  }
  bool wasRoot_ = ::geteuid() == 0;
  bool switched_ = false;
};

}  // namespace testutil
