// The game-service client's own file in the data folder (client.json, owner-only 0600): the
// guest id with its secret and the refresh token. It sits outside the save store, so the
// logout that empties the store keeps the account. Written whole to a temporary file and
// renamed over the old one; a damaged file is reported and kept aside, never overwritten.
#pragma once
#include <string>

namespace platform {

struct ClientCredentials {
  std::string guestId;      // shown to the player as the user code
  std::string guestSecret;  // proves the guest id; a secret
  std::string refreshToken; // a secret
};

class ClientFile {
 public:
  explicit ClientFile(std::string path) : path_(std::move(path)) {}
  // Reads the file (a missing one gives empty credentials). A damaged file is renamed aside;
  // *message says so. Permissions wider than 0600 are narrowed.
  bool Load(ClientCredentials* out, std::string* message = nullptr);
  bool Save(const ClientCredentials& c, std::string* message = nullptr);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace platform
