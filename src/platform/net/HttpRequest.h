#pragma once
// One HTTP GET in flight or finished. The transfer runs on the client's worker thread; the game
// only polls IsDone() from a routine each frame (co_await WaitUntil([&] { return req->IsDone(); }))
// and reads the answer once it is done, so no game code ever runs off the main thread.
//
// Every failure - no route, refused, TLS, time-out, too many redirects, cancelled - reads the same:
// a missing answer, Ok() false and Status() 0. Dropping the last reference cancels the transfer.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mf {
struct HttpTransfer;

struct HttpOptions {
    // Whole request, connect included: no routine may wait on the network forever.
    double timeoutSeconds = 5.0;
    double connectTimeoutSeconds = 3.0;
    // 0 means a redirect is not followed (the 3xx answer is the result).
    long maxRedirects = 3;
    // We only ever read a date header and a short probe; the rest of a body is not kept.
    std::size_t maxBodyBytes = std::size_t{64} * 1024;
};

class HttpRequest {
  public:
    explicit HttpRequest(std::shared_ptr<HttpTransfer> transfer);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const;
    bool IsDone() const;

    // The answers below read as "no answer" until IsDone().
    // The transport worked and an HTTP answer came (of any status).
    bool Ok() const;
    // The HTTP status of the final answer, 0 when there was none.
    int Status() const;
    // At most n bytes from the start of the body (the body itself is capped by maxBodyBytes).
    std::string BodyPrefix(std::size_t n) const;
    // A header of the final answer, name compared without regard to case; the first if repeated.
    std::optional<std::string> Header(std::string_view name) const;
    // Why the request failed, empty when Ok().
    std::string Error() const;

  private:
    std::shared_ptr<HttpTransfer> transfer_;
};
} // namespace mf
