/*
 * Runs HTTP GETs on one background thread and hands their results back through shared HttpTransfer
 * objects. Get() fills a transfer and queues it under the worker's mutex, then wakes the thread,
 * which moves the queue into a curl multi handle and drives it until each transfer ends. The curl
 * callbacks collect body and headers straight into the transfer, and Finish or Fail publishes the
 * result by storing `done` last. The curl functions come from a table filled at run time, so a
 * client without that table never starts a worker and its requests fail at once. Stopping fails
 * whatever is queued or running before the multi handle is freed.
 */
#include "platform/net/HttpClient.h"

#include "platform/Log.h"
#include "platform/SharedLibrary.h"
#include "platform/net/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace mf {
namespace {
// Headers are small; a server that sends more than this is not one we want to listen to.
constexpr std::size_t MaxHeaderBytes = std::size_t{64} * 1024;

// libcurl is opened the first time a client goes online, not by the loader at every start: most
// runs (headless, offline, the tests) fetch nothing, and the library brings some twenty others
// (TLS, Kerberos, LDAP, SSH...) that would be mapped and bound before the game's first line.
// The functions the client calls, looked up once.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
};

// Opens the library of that name once per process and starts it; null, with why, when it is not
// there or lacks a function (a libcurl older than 7.68 has no curl_multi_wakeup).
const CurlLibrary* OpenCurl(const std::string& soname, std::string& why) {
    // The map is filled once per name and never erased from, so the returned pointer stays valid
    // for every later client. The lock is held through the whole load: a second client asking for
    // the same name meanwhile waits and then gets the finished answer.
    static std::mutex mutex;
    static std::map<std::string, std::pair<std::unique_ptr<CurlLibrary>, std::string>> opened;
    std::lock_guard lock(mutex);
    const auto emplaced = opened.try_emplace(soname);
    std::unique_ptr<CurlLibrary>& library = emplaced.first->second.first;
    std::string& error = emplaced.first->second.second;
    // True only for the first call with this name. A failure is kept as well: later calls get null
    // and the same error without trying to load again.
    if (emplaced.second) {
        SharedLibrary shared(soname);
        auto curl = std::make_unique<CurlLibrary>();
        const auto find = [&](auto& function, const char* name) { shared.Find(function, name); };
        find(curl->globalInit, "curl_global_init");
        find(curl->easyStrerror, "curl_easy_strerror");
        find(curl->easyInit, "curl_easy_init");
        find(curl->easySetopt, "curl_easy_setopt");
        find(curl->easyGetinfo, "curl_easy_getinfo");
        find(curl->easyCleanup, "curl_easy_cleanup");
        find(curl->multiInit, "curl_multi_init");
        find(curl->multiCleanup, "curl_multi_cleanup");
        find(curl->multiAddHandle, "curl_multi_add_handle");
        find(curl->multiRemoveHandle, "curl_multi_remove_handle");
        find(curl->multiPerform, "curl_multi_perform");
        find(curl->multiInfoRead, "curl_multi_info_read");
        find(curl->multiPoll, "curl_multi_poll");
        find(curl->multiWakeup, "curl_multi_wakeup");
        if (shared.ok()) {
            if (const CURLcode rc = curl->globalInit(CURL_GLOBAL_DEFAULT); rc != CURLE_OK)
                shared.Fail(fmt::format("{} failed to start: {}", soname, curl->easyStrerror(rc)));
        }
        // The library stays mapped for the process, started or not: its TLS layer does not
        // take kindly to being unloaded.
        if (shared.ok()) library = std::move(curl);
        error = shared.error();
    }
    why = error;
    return library.get();
}

// Turns an option in seconds into curl's milliseconds. Zero, negative, infinite and NaN values
// take the fallback. The result is at least 1, because curl reads 0 as "no limit of its own":
// 0.0004 s would round to 0 and becomes 1, while 2.5 s gives 2500.
long ToMilliseconds(double seconds, double fallback) {
    if (!std::isfinite(seconds) || seconds <= 0.0) seconds = fallback;
    return std::max(1L, std::lround(seconds * 1000.0));
}

// Cuts blanks and line ends from both ends, so the value in "Date: x\r\n" comes out as "x". Text
// made of blanks alone gives an empty string.
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Curl's write callback, run on the worker thread inside multiPerform. Returning anything but the
// size it was given makes curl end the transfer with CURLE_WRITE_ERROR.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    // The inner min keeps this unsigned subtraction from wrapping. With a cap of 65536 and 60000
    // bytes stored, room is 5536: a chunk of 5536 is still taken whole, a chunk of 16384 is cut to
    // 5536 and ends the download.
    const size_t room = t->options.maxBodyBytes - std::min(t->options.maxBodyBytes, t->body.size());
    if (n > room) {
        // Keep what fits and stop the download; the finish treats this stop as success.
        t->body.append(data, room);
        // Finish needs this flag to tell our own stop from a real write error, as curl reports
        // both with the same code.
        t->bodyCapped = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// Curl calls this once per header line. It returns n even for a line it drops, since a smaller
// count would abort the whole transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line: the previous answer was a redirect or an interim 1xx.
        t->headers.clear();
        // The byte budget starts again with the list, so the headers of a redirect don't use up
        // the room of the final answer.
        t->headerBytes = 0;
        return n;
    }
    const auto colon = line.find(':');
    // Lines without a colon, such as the blank one that ends the headers, are skipped. A line that
    // would pass the limit is dropped by itself; a shorter one after it may still fit.
    if (colon == std::string_view::npos || t->headerBytes + n > MaxHeaderBytes) return n;
    t->headerBytes += n;
    t->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return n;
}
} // namespace

// Owns the thread and the multi handle. Once the thread runs, it alone touches the handle, except
// for multiWakeup, which curl allows from other threads. Every transfer that Enqueue accepts
// leaves through exactly one Finish or Fail, which keeps the in-flight count right.
class HttpClient::Worker {
  public:
    explicit Worker(const CurlLibrary& curl) : curl_(curl), multi_(curl.multiInit()) {}
    // The thread must have ended before the multi handle is freed, because Run uses it up to its
    // last step and takes the remaining easy handles out of it.
    ~Worker() {
        Stop();
        if (multi_) curl_.multiCleanup(multi_);
    }

    void Start() {
        if (!multi_) return;
        thread_ = std::thread([this] { Run(); });
    }

    // Can be called again: the client's destructor calls it and so does ~Worker, and after the
    // first join the thread is no longer joinable. It blocks until Run has failed all remaining
    // transfers.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Without this the thread could sleep in multiPoll for up to a second before it sees the
        // flag.
        Wake();
        if (thread_.joinable()) thread_.join();
    }

    // Returns false when the worker cannot take it (no multi handle, or shutting down).
    bool Enqueue(std::shared_ptr<HttpTransfer> transfer) {
        {
            // The stop flag is checked and the transfer queued under one lock. Run empties the
            // queue for the last time only after the flag is set, so an accepted transfer can't be
            // left behind in it.
            std::lock_guard lock(mutex_);
            if (!multi_ || stopping_) return false;
            queue_.push_back(std::move(transfer));
            // Counted before the lock is released, so the worker can't finish the transfer and
            // count it down first.
            inFlight_.fetch_add(1);
        }
        Wake();
        return true;
    }

    // Finish and Fail store `done` before they count down, so a count of zero means every accepted
    // request already reads as done.
    int InFlight() const { return inFlight_.load(); }

    // A wake sent while the worker is not polling is not lost: curl makes the next poll return at
    // once.
    void Wake() {
        if (multi_) curl_.multiWakeup(multi_);
    }

  private:
    struct Active {
        std::shared_ptr<HttpTransfer> transfer;
        // Curl writes into this buffer through a bare pointer. Active lives on the heap and is
        // erased only after the easy handle is cleaned up, so the address holds for as long as
        // curl may use it.
        char errorText[CURL_ERROR_SIZE] = {0};
    };

    // The thread's loop: take new transfers, drop cancelled ones, let curl work without blocking,
    // collect what ended, then sleep.
    void Run() {
        for (;;) {
            std::deque<std::shared_ptr<HttpTransfer>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Only the swap happens under the lock, so Get() on the main thread never waits
                // for curl.
                fresh.swap(queue_);
            }
            for (auto& t : fresh)
                Add(std::move(t));
            DropCancelled();

            int running = 0;
            curl_.multiPerform(multi_, &running);
            int left = 0;
            // Finish removes the easy handle, after which the message is no longer valid. Both
            // values are read as arguments before that, and msg is not used again.
            while (CURLMsg* msg = curl_.multiInfoRead(multi_, &left))
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);

            // Sleeps until a socket is ready, a curl timer is due or Wake is called, for one
            // second at most.
            curl_.multiPoll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: everything still queued or running reads as failed.
        std::deque<std::shared_ptr<HttpTransfer>> rest;
        {
            std::lock_guard lock(mutex_);
            rest.swap(queue_);
        }
        for (auto& t : rest)
            Fail(*t, "HTTP client stopped");
        while (!active_.empty())
            Abandon(active_.begin()->first, "HTTP client stopped");
    }

    // Sets up an easy handle and gives it to the multi handle. Each early exit goes through Fail,
    // because Enqueue has already counted the transfer.
    void Add(std::shared_ptr<HttpTransfer> t) {
        if (t->cancelled.load(std::memory_order_acquire)) return Fail(*t, "cancelled");
        CURL* easy = curl_.easyInit();
        if (!easy) return Fail(*t, "could not create a transfer");
        auto active = std::make_unique<Active>();
        active->transfer = std::move(t);
        HttpTransfer* raw = active->transfer.get();
        const HttpOptions& o = raw->options;

        curl_.easySetopt(easy, CURLOPT_URL, raw->url.c_str());
        curl_.easySetopt(easy, CURLOPT_HTTPGET, 1L);
        curl_.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_.easySetopt(easy, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
        // Negative values become 0 here, because curl takes -1 as "no limit".
        curl_.easySetopt(easy, CURLOPT_MAXREDIRS, std::max(0L, o.maxRedirects));
        curl_.easySetopt(easy, CURLOPT_TIMEOUT_MS,
                         ToMilliseconds(o.timeoutSeconds, HttpOptions{}.timeoutSeconds));
        curl_.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         ToMilliseconds(o.connectTimeoutSeconds, HttpOptions{}.connectTimeoutSeconds));
        curl_.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for its time-outs, which would be unsafe in a program with
        // several threads.
        curl_.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_.easySetopt(easy, CURLOPT_USERAGENT, "Mergefront");
        curl_.easySetopt(easy, CURLOPT_ERRORBUFFER, active->errorText);
        curl_.easySetopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_.easySetopt(easy, CURLOPT_WRITEDATA, raw);
        curl_.easySetopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_.easySetopt(easy, CURLOPT_HEADERDATA, raw);

        // On failure the local `active` still holds the transfer and the error buffer, so both
        // outlive the cleanup and the Fail call.
        if (curl_.multiAddHandle(multi_, easy) != CURLM_OK) {
            curl_.easyCleanup(easy);
            return Fail(*raw, "could not start the transfer");
        }
        // From here the map owns the transfer. The easy handle is the key because curl's
        // completion message carries nothing else to find it by.
        active_.emplace(easy, std::move(active));
    }

    void DropCancelled() {
        for (auto it = active_.begin(); it != active_.end();) {
            // Abandon erases the current entry, so the next one is taken first; erasing from a map
            // leaves other iterators valid.
            auto next = std::next(it);
            if (it->second->transfer->cancelled.load(std::memory_order_acquire))
                Abandon(it->first, "cancelled");
            it = next;
        }
    }

    // Ends a transfer before curl is done with it. The handle must be in active_: both callers
    // take it from there. The entry is erased last, since it holds the error buffer and the
    // worker's reference to the transfer.
    void Abandon(CURL* easy, const char* why) {
        auto it = active_.find(easy);
        curl_.multiRemoveHandle(multi_, easy);
        curl_.easyCleanup(easy);
        Fail(*it->second->transfer, why);
        active_.erase(it);
    }

    // Turns curl's result into the request's answer. Any HTTP status counts as success, so a 404
    // gives ok with status 404; only a missing answer is a failure.
    void Finish(CURL* easy, CURLcode result) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        HttpTransfer& t = *it->second->transfer;
        const bool ok = result == CURLE_OK || (result == CURLE_WRITE_ERROR && t.bodyCapped);
        long status = 0;
        if (ok) curl_.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string why;
        // Curl's detailed text is preferred, and the general one for the code is used when the
        // buffer stayed empty. It is copied into a string before the buffer goes.
        if (!ok) why = it->second->errorText[0] ? it->second->errorText : curl_.easyStrerror(result);
        curl_.multiRemoveHandle(multi_, easy);
        curl_.easyCleanup(easy);
        if (ok && status > 0) {
            t.status = int(status);
            t.ok = true;
            // Must follow all writes to the result: once the main thread sees `done` it reads the
            // fields without a lock.
            t.done.store(true, std::memory_order_release);
            inFlight_.fetch_sub(1);
        } else {
            Fail(t, ok ? "no HTTP answer" : why);
        }
        active_.erase(it);
    }

    // Clears whatever had arrived, so a transfer that broke off halfway shows no partial body,
    // headers or status.
    void Fail(HttpTransfer& t, std::string why) {
        t.ok = false;
        t.status = 0;
        t.body.clear();
        t.headers.clear();
        t.error = std::move(why);
        t.done.store(true, std::memory_order_release);
        inFlight_.fetch_sub(1);
    }

    const CurlLibrary& curl_;
    // Null when curl could not create it. Then no thread starts and Enqueue refuses every
    // transfer.
    CURLM* multi_;
    std::thread thread_;
    // Guards stopping_ and queue_.
    std::mutex mutex_;
    bool stopping_ = false;
    std::deque<std::shared_ptr<HttpTransfer>> queue_;
    std::atomic<int> inFlight_{0};
    // Touched by the worker thread only.
    std::map<CURL*, std::unique_ptr<Active>> active_;
};

HttpClient::HttpClient(bool offline, const std::string& curlLibrary) {
    if (offline) return;
    std::string why;
    const CurlLibrary* curl = OpenCurl(curlLibrary, why);
    if (!curl) {
        // Played as offline: the network clock and the probe find no answer, as without a network.
        unavailable_ = "the network library " + why;
        LogError("{}; playing offline", unavailable_);
        return;
    }
    worker_ = std::make_shared<Worker>(*curl);
    worker_->Start();
}

// Stops the worker explicitly rather than by dropping the pointer, because a request's wake
// function may hold another reference at that moment.
HttpClient::~HttpClient() {
    if (worker_) worker_->Stop();
}

int HttpClient::InFlight() const {
    return worker_ ? worker_->InFlight() : 0;
}

// The transfer is filled in completely before Enqueue, as the worker may start reading it right
// after.
std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->url = url;
    transfer->options = options;
    // A weak reference, so a request the game still holds doesn't keep the worker alive. After the
    // client is gone, or when it is offline, waking does nothing.
    std::weak_ptr<Worker> weak = worker_;
    transfer->wake = [weak] {
        if (auto w = weak.lock()) w->Wake();
    };
    auto request = std::make_shared<HttpRequest>(transfer);
    if (!worker_) {
        transfer->error = unavailable_.empty() ? "offline" : "offline: " + unavailable_;
        // No worker has this transfer, so it is completed here. The result fields keep their
        // defaults, ok false and status 0, and it never enters the in-flight count.
        transfer->done.store(true, std::memory_order_release);
    } else if (!worker_->Enqueue(transfer)) {
        transfer->error = "HTTP client is not running";
        transfer->done.store(true, std::memory_order_release);
    }
    return request;
}
} // namespace mf
