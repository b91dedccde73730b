#pragma once
// HTTP GETs on libcurl, for the network clock and the connectivity probe. One worker thread per
// client runs every transfer at once (a curl multi handle); Get() only queues and returns at once.
// HTTPS always checks the certificate and the host name. Destroying the client cancels whatever
// is still running; requests the game still holds then read as failed. An offline client (the
// --offline option) starts no worker: every request is done, and failed, the moment it is made.
// libcurl is opened when the first client goes online; where it is missing a client plays
// offline and every request's error says why.
#include "platform/net/HttpRequest.h"

#include <memory>
#include <string>

namespace mf {
class HttpClient {
  public:
    // The libcurl of the build: curl 7 and 8 keep this name.
    static constexpr const char* DefaultCurlLibrary = "libcurl.so.4";
    explicit HttpClient(bool offline = false, const std::string& curlLibrary = DefaultCurlLibrary);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Only http:// and https:// addresses are fetched (redirects included); anything else fails.
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
    bool offline() const { return !worker_; }
    // Requests asked for and not done yet (a headless run waits for them between frames).
    int InFlight() const;

    class Worker;

  private:
    std::shared_ptr<Worker> worker_;
    std::string unavailable_; // why an online client plays offline
};
} // namespace mf
