/*
 * Runs HTTP GETs on one background thread over a curl multi handle. Get fills a transfer that it
 * shares with the caller's request and queues it; the worker takes it over, gives it an easy
 * handle, drives it and writes the result. The done flag is stored last, with release order, so
 * whoever reads it as true also sees the result fields. The mutex guards the queue and the stop
 * flag.
 */
#include "platform/net/HttpClient.h"

#include "platform/Log.h"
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

// The global start of libcurl is meant to happen once per process, however many clients there are.
// A failure is logged and not tried again.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) LogError("libcurl failed to start: {}", curl_easy_strerror(rc));
    });
}

// Zero would switch curl's total time limit off, so unusable values take the fallback and tiny
// ones are raised to 1 ms: 0.0002 s rounds to 0 and becomes 1.
long ToMilliseconds(double seconds, double fallback) {
    if (!std::isfinite(seconds) || seconds <= 0.0) seconds = fallback;
    return std::max(1L, std::lround(seconds * 1000.0));
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// curl calls this for each piece of the body; returning less than it was given makes curl end the
// transfer with a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    // The inner min keeps the unsigned subtraction from wrapping. With a cap of 65536 and 60000
    // bytes held, a piece of 10000 finds room for 5536 and is cut there.
    const size_t room = t->options.maxBodyBytes - std::min(t->options.maxBodyBytes, t->body.size());
    if (n > room) {
        // Keep what fits and stop the download; the finish treats this stop as success.
        t->body.append(data, room);
        t->bodyCapped = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line: the previous answer was a redirect or an interim 1xx.
        t->headers.clear();
        t->headerBytes = 0;
        return n;
    }
    // Splits at the first colon only, so a value with colons of its own, such as the time in a
    // date, stays whole.
    const auto colon = line.find(':');
    // Skipped lines still return n, since anything less would fail the transfer. The blank line
    // that ends the headers has no colon and goes out here too.
    if (colon == std::string_view::npos || t->headerBytes + n > MaxHeaderBytes) return n;
    t->headerBytes += n;
    t->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return n;
}
} // namespace

class HttpClient::Worker {
  public:
    Worker() : multi_(curl_multi_init()) {}
    ~Worker() {
        // The thread uses the multi handle, so it has to be joined before the cleanup.
        Stop();
        if (multi_) curl_multi_cleanup(multi_);
    }

    void Start() {
        if (!multi_) return;
        thread_ = std::thread([this] { Run(); });
    }

    // May run twice, from the client's destructor and again from the worker's own; joinable()
    // makes the second call harmless.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        Wake();
        if (thread_.joinable()) thread_.join();
    }

    // Returns false when the worker cannot take it (no multi handle, or shutting down).
    bool Enqueue(std::shared_ptr<HttpTransfer> transfer) {
        {
            std::lock_guard lock(mutex_);
            // Tested under the same lock that sets the stop flag, so nothing can enter the queue
            // after Run has emptied it for the last time.
            if (!multi_ || stopping_) return false;
            queue_.push_back(std::move(transfer));
            // Counted before the worker can see the transfer, so its decrement cannot come first.
            inFlight_.fetch_add(1);
        }
        Wake();
        return true;
    }

    int InFlight() const { return inFlight_.load(); }

    void Wake() {
        // This curl call may be made from another thread. If no poll is waiting, the next one
        // returns at once, so a wake between the queue check and the poll is not lost.
        if (multi_) curl_multi_wakeup(multi_);
    }

  private:
    struct Active {
        std::shared_ptr<HttpTransfer> transfer;
        // curl keeps a pointer to this buffer, so it must stay in place as long as the easy
        // handle; each Active lives on the heap for that reason.
        char errorText[CURL_ERROR_SIZE] = {0};
    };

    void Run() {
        for (;;) {
            std::deque<std::shared_ptr<HttpTransfer>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Swapping holds the lock only briefly; the curl work below runs without it.
                fresh.swap(queue_);
            }
            for (auto& t : fresh)
                Add(std::move(t));
            DropCancelled();

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);

            // Sleeps until a socket is ready, curl has a timer due, Wake is called or a second has
            // passed.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: everything still queued or running reads as failed.
        std::deque<std::shared_ptr<HttpTransfer>> rest;
        {
            std::lock_guard lock(mutex_);
            rest.swap(queue_);
        }
        for (auto& t : rest)
            Fail(*t, "HTTP client stopped");
        // Abandon erases the entry it is given, so the first one is taken until none is left.
        while (!active_.empty())
            Abandon(active_.begin()->first, "HTTP client stopped");
    }

    void Add(std::shared_ptr<HttpTransfer> t) {
        // A request dropped while still queued never reaches curl, but Fail must still run to mark
        // it done and lower the count.
        if (t->cancelled.load(std::memory_order_acquire)) return Fail(*t, "cancelled");
        CURL* easy = curl_easy_init();
        if (!easy) return Fail(*t, "could not create a transfer");
        auto active = std::make_unique<Active>();
        active->transfer = std::move(t);
        HttpTransfer* raw = active->transfer.get();
        const HttpOptions& o = raw->options;

        curl_easy_setopt(easy, CURLOPT_URL, raw->url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
        // curl reads -1 as no limit on redirects, so negative values become 0.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, o.maxRedirects));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         ToMilliseconds(o.timeoutSeconds, HttpOptions{}.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         ToMilliseconds(o.connectTimeoutSeconds, HttpOptions{}.connectTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for its time-outs, which does not go well with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mergefront");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);

        // The entry is not in active_ yet, so the easy handle is released here; the local `active`
        // keeps the transfer alive until Fail is through.
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            return Fail(*raw, "could not start the transfer");
        }
        active_.emplace(easy, std::move(active));
    }

    void DropCancelled() {
        for (auto it = active_.begin(); it != active_.end();) {
            // Abandon erases the current entry, so the next one is fetched first; erasing from a
            // map leaves other iterators valid.
            auto next = std::next(it);
            if (it->second->transfer->cancelled.load(std::memory_order_acquire))
                Abandon(it->first, "cancelled");
            it = next;
        }
    }

    void Abandon(CURL* easy, const char* why) {
        auto it = active_.find(easy);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        // Comes before the erase, which drops the worker's reference to the transfer.
        Fail(*it->second->transfer, why);
        active_.erase(it);
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        HttpTransfer& t = *it->second->transfer;
        // A write error with bodyCapped set is the stop OnBody asked for, so the kept part counts
        // as the answer.
        const bool ok = result == CURLE_OK || (result == CURLE_WRITE_ERROR && t.bodyCapped);
        long status = 0;
        // Must be read before the cleanup below frees the easy handle.
        if (ok) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string why;
        // The buffer holds the more exact message when curl wrote one; otherwise the general text
        // for the code is used.
        if (!ok) why = it->second->errorText[0] ? it->second->errorText : curl_easy_strerror(result);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        if (ok && status > 0) {
            t.status = int(status);
            t.ok = true;
            t.done.store(true, std::memory_order_release);
            inFlight_.fetch_sub(1);
        } else {
            Fail(t, ok ? "no HTTP answer" : why);
        }
        active_.erase(it);
    }

    // Throws away any partial answer, so a failed request never shows half a body. The count drops
    // only after done is set: once InFlight() reads 0, the counted requests are done.
    void Fail(HttpTransfer& t, std::string why) {
        t.ok = false;
        t.status = 0;
        t.body.clear();
        t.headers.clear();
        t.error = std::move(why);
        t.done.store(true, std::memory_order_release);
        inFlight_.fetch_sub(1);
    }

    CURLM* multi_;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::deque<std::shared_ptr<HttpTransfer>> queue_;
    std::atomic<int> inFlight_{0};
    // Touched by the worker thread only.
    std::map<CURL*, std::unique_ptr<Active>> active_;
};

HttpClient::HttpClient(bool offline) {
    // The empty worker_ is itself the mark of an offline client, and curl is not started at all.
    if (offline) return;
    InitCurlOnce();
    worker_ = std::make_shared<Worker>();
    worker_->Start();
}

HttpClient::~HttpClient() {
    // Returns only after the thread has ended, and by then each accepted transfer is marked done.
    if (worker_) worker_->Stop();
}

int HttpClient::InFlight() const {
    return worker_ ? worker_->InFlight() : 0;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->url = url;
    transfer->options = options;
    // Held weakly, so a request that outlives the client does not keep the worker alive; its wake
    // then does nothing.
    std::weak_ptr<Worker> weak = worker_;
    transfer->wake = [weak] {
        if (auto w = weak.lock()) w->Wake();
    };
    auto request = std::make_shared<HttpRequest>(transfer);
    if (!worker_) {
        // These two refusals never entered the worker's count, so they set done directly instead
        // of going through Fail.
        transfer->error = "offline";
        transfer->done.store(true, std::memory_order_release);
    } else if (!worker_->Enqueue(transfer)) {
        transfer->error = "HTTP client is not running";
        transfer->done.store(true, std::memory_order_release);
    }
    return request;
}
} // namespace mf
