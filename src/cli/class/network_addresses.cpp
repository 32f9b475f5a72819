/*
 * Works out the web addresses under which the server can be reached. A definite listening address
 * gives just one; an empty or wildcard one has the system's interfaces listed and sorted into
 * outward and loopback.
 */
#include "cli/class/network_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace {

// An IPv6 host goes in square brackets, or its own colons would run into the one before the port.
std::string url(const std::string& host, unsigned port, bool v6) {
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
}

}  // namespace

std::vector<std::string> pageAddresses(const std::string& address, unsigned port) {
  if (!address.empty() && address != "::" && address != "0.0.0.0")
    return {url(address, port, address.find(':') != std::string::npos)};
  std::vector<std::string> outward, loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* a = list; a; a = a->ifa_next) {
      // An interface may have no address at all.
      if (!a->ifa_addr) continue;
      char text[INET6_ADDRSTRLEN] = "";
      if (a->ifa_addr->sa_family == AF_INET) {
        const in_addr& in = reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr;
        // In host order the top byte is the first number of the dotted address, so the whole 127
        // block counts as loopback.
        inet_ntop(AF_INET, &in, text, sizeof text);
        (ntohl(in.s_addr) >> 24 == 127 ? loopback : outward).push_back(url(text, port, false));
      } else if (a->ifa_addr->sa_family == AF_INET6 && address != "0.0.0.0") {
        const in6_addr& in = reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr;
        // A link-local address needs its interface named: no pupil types that.
        if (IN6_IS_ADDR_LINKLOCAL(&in) || IN6_IS_ADDR_LOOPBACK(&in)) continue;
        inet_ntop(AF_INET6, &in, text, sizeof text);
        outward.push_back(url(text, port, true));
      }
    }
    freeifaddrs(list);
  }
  // Covers a failed listing too, so callers always get at least one address.
  if (loopback.empty()) loopback.push_back(url("127.0.0.1", port, false));
  outward.insert(outward.end(), loopback.begin(), loopback.end());
  return outward;
}
