/*
 * Keeps a balance of tries per address, which wrong codes lower and passing time refills. waitFor
 * turns the balance into seconds and takes nothing from it, while wrong takes one try; both lock
 * mutex_ and go through triesOf, which brings the balance up to date first.
 */
#include "cli/class/wrong_code_brake.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Addresses kept at most; beyond, those with every try back are forgotten.
constexpr size_t kMaxAddresses = 4096;
}  // namespace

// Call with mutex_ held: it changes tries_, and the returned reference points into the map.
WrongCodeBrake::Tries& WrongCodeBrake::triesOf(const std::string& address,
                                               std::chrono::steady_clock::time_point now) {
  if (tries_.size() >= kMaxAddresses && !tries_.count(address)) {
    for (auto it = tries_.begin(); it != tries_.end();) {
      double back =
          std::chrono::duration<double>(now - it->second.at).count() / kWrongCodeRefillSeconds;
      // Dropping a refilled entry loses nothing, since triesOf would start that address again with
      // the same full balance.
      it = it->second.left + back >= kFreeWrongCodes ? tries_.erase(it) : std::next(it);
    }
  }
  auto [it, made] = tries_.try_emplace(address, Tries{kFreeWrongCodes, now});
  Tries& t = it->second;
  if (!made) {
    double back = std::chrono::duration<double>(now - t.at).count() / kWrongCodeRefillSeconds;
    t.left = std::min(kFreeWrongCodes, t.left + back);
    t.at = now;
  }
  return t;
}

int WrongCodeBrake::waitFor(const std::string& address) {
  std::lock_guard lock(mutex_);
  Tries& t = triesOf(address, std::chrono::steady_clock::now());
  if (t.left >= 1) return 0;
  // Rounded up so that a whole try is back when the wait ends: with 0.4 left, 0.6 * 3 = 1.8 gives
  // 2 seconds.
  return static_cast<int>(std::ceil((1 - t.left) * kWrongCodeRefillSeconds));
}

void WrongCodeBrake::wrong(const std::string& address) {
  std::lock_guard lock(mutex_);
  Tries& t = triesOf(address, std::chrono::steady_clock::now());
  t.left = std::max(0.0, t.left - 1);
}

std::string brakeAddressOf(const sockaddr* peer) {
  char text[INET6_ADDRSTRLEN] = "";
  if (!peer) return "";
  if (peer->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(peer)->sin_addr, text, sizeof text);
  } else if (peer->sa_family == AF_INET6) {
    // A mapped IPv4 address sits in the last four bytes, so clearing the lower half there would
    // put all such peers under one entry.
    in6_addr network = reinterpret_cast<const sockaddr_in6*>(peer)->sin6_addr;
    // An IPv4 peer of a dual-stack socket keeps its whole address.
    if (!IN6_IS_ADDR_V4MAPPED(&network)) std::memset(network.s6_addr + 8, 0, 8);
    inet_ntop(AF_INET6, &network, text, sizeof text);
  }
  return text;
}
