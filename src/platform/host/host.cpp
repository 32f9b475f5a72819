/*
 * Holds an unowned host pointer, null until one is installed.
 */
#include "platform/host/host.h"

namespace {
Host* theHost = nullptr;
}

void installHost(Host* host) {
  theHost = host;
}
Host* installedHost() {
  return theHost;
}
