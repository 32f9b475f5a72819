#pragma once
// Keys as a failure message shows them: "Right Right Enter", 'a', ch 0x80.

#include <string>
#include <vector>

#include "platform/host/host.h"

std::string keyName(KeyEvent key);
std::string keyNames(const std::vector<KeyEvent>& keys);
