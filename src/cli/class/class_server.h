#pragma once
// The class's HTTP server over libmicrohttpd, on its own pool of threads:
// the pupils' page from memory, the code and result requests, and the
// counsellor's page under its secret.

#include <map>
#include <string>

#include "cli/class/class_room.h"
#include "cli/class/page_files.h"

struct ServerPlace {
  std::string address;  // as given: empty or "::" for every address of the machine
  unsigned port;
};

struct ClassServer {
  ClassRoom* room;
  std::map<std::string, PageFile> pageFiles;
  std::string resultsName;  // the results file's name, for its download
  void* daemon = nullptr;
};

// Starts serving at place; false with why in Russian. port then holds the
// port really listened at (the system's choice for 0).
bool startClassServer(ClassServer& server, const ServerPlace& place, unsigned& port,
                      std::string& why);

// Stops taking requests and waits for those under way, so every result
// taken is on disk when it returns.
void stopClassServer(ClassServer& server);

// The largest request body taken: a record is 67 bytes at most.
inline constexpr size_t kMaxRequestBody = 256;
