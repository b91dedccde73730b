#pragma once
// The state of one transfer, shared by the HttpRequest the game holds and the client's worker
// thread. The worker writes the result fields and then sets `done` (release); the main thread
// reads them only after seeing `done` (acquire), so no lock is needed for the result itself.
// The worker holds its own reference, so a request dropped mid-transfer frees nothing it uses.
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mf {
struct HttpTransfer {
    std::string url;
    HttpOptions options;

    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    // Set by the client: nudges the worker so a cancel is seen at once. Safe after the client is gone.
    std::function<void()> wake;

    // Result, owned by the worker until `done`.
    bool ok = false;
    int status = 0;
    std::string body;
    bool bodyCapped = false;
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t headerBytes = 0;
    std::string error;
};
} // namespace mf
