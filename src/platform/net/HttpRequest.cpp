/*
 * The game's side of a transfer that the worker thread fills in. Each read of the answer goes
 * through IsDone first: its acquire load pairs with the release store made at the end, so no field
 * is read while it may still be written.
 */
#include "platform/net/HttpRequest.h"

#include "platform/net/HttpTransfer.h"

#include <algorithm>
#include <cctype>

namespace mf {
namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal would read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

HttpRequest::HttpRequest(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

HttpRequest::~HttpRequest() {
    // Only flags the transfer and wakes the worker, which does the curl cleanup on its own thread.
    if (transfer_->done.load(std::memory_order_acquire)) return;
    transfer_->cancelled.store(true, std::memory_order_release);
    if (transfer_->wake) transfer_->wake();
}

const std::string& HttpRequest::Url() const {
    return transfer_->url;
}

bool HttpRequest::IsDone() const {
    return transfer_->done.load(std::memory_order_acquire);
}

bool HttpRequest::Ok() const {
    // The order matters: ok may be read only once done is true.
    return IsDone() && transfer_->ok;
}

int HttpRequest::Status() const {
    return Ok() ? transfer_->status : 0;
}

std::string HttpRequest::BodyPrefix(std::size_t n) const {
    if (!Ok()) return {};
    return transfer_->body.substr(0, std::min(n, transfer_->body.size()));
}

std::optional<std::string> HttpRequest::Header(std::string_view name) const {
    if (!Ok()) return std::nullopt;
    for (const auto& [key, value] : transfer_->headers)
        if (EqualsNoCase(key, name)) return value;
    return std::nullopt;
}

std::string HttpRequest::Error() const {
    if (!IsDone()) return "request still running";
    return transfer_->ok ? std::string() : transfer_->error;
}
} // namespace mf
