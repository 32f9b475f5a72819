#pragma once
// Wrong codes slowed down per address: a class's typos come free (a room
// behind one address too), then one more try every kWrongCodeRefillSeconds.
// With 30 live codes among 18^10, a guesser at that pace needs some ten
// thousand years for one code.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

inline constexpr double kFreeWrongCodes = 20;
inline constexpr double kWrongCodeRefillSeconds = 3;

class WrongCodeBrake {
 public:
  // Seconds until address may try a code again; 0 when it may now.
  int waitFor(const std::string& address);
  // One wrong code from address.
  void wrong(const std::string& address);

 private:
  struct Tries {
    double left;
    std::chrono::steady_clock::time_point at;
  };
  Tries& triesOf(const std::string& address, std::chrono::steady_clock::time_point now);
  std::mutex mutex_;
  std::map<std::string, Tries> tries_;
};

// The part of a peer's address that one machine cannot change at will: the
// whole IPv4 address, the network (first 64 bits) of an IPv6 one.
std::string brakeAddressOf(const struct sockaddr* peer);
