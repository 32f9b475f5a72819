#pragma once
// The addresses pupils type: each of the machine's network addresses with
// the server's port.

#include <string>
#include <vector>

// "http://ADDR:PORT/" for address as listened at, or for each address of the
// machine when it is empty (every address): the outward ones first, the
// loopback last.
std::vector<std::string> pageAddresses(const std::string& address, unsigned port);
