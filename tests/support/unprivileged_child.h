#pragma once
// A piece of a test run as a user whom file modes stop: in a child process
// that, when the tests run as root (as CI runs them), first becomes the
// unprivileged user 65534. The child's screen and memory are its own, so
// what the test wants to know comes back as text.

#include <functional>
#include <optional>
#include <string>

// What act returned in the child; nothing, and why in error, when the child
// could not become the user or did not end normally.
std::optional<std::string> runUnprivileged(const std::function<std::string()>& act,
                                           std::string& error);
