#pragma once
// A small web server on 127.0.0.1 for the network clock: a time server at /date whose "date"
// header the test decides (its own clock, a lie, a garbled text, nothing, or no answer until the
// client gives up) and a probe page at /probe whose status and first characters the test decides.
// It counts what it was asked. The server runs on threads of its own; the test sets it from its
// thread between frames.
#include "platform/DateTime.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace mf::test {
// "Wed, 23 Dec 2026 08:30:00 GMT"
inline std::string HttpDate(DateTime t) {
    static const char* days[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int64_t secondsSinceEpoch = (t.ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
    const int64_t daysSinceEpoch =
        secondsSinceEpoch >= 0 ? secondsSinceEpoch / 86400 : (secondsSinceEpoch - 86399) / 86400;
    const int weekday = int(((daysSinceEpoch % 7) + 7) % 7);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[weekday], t.Day(),
                  months[t.Month() - 1], t.Year(), t.Hour(), t.Minute(), t.Second());
    return buf;
}

// An address on 127.0.0.1 where nothing listens: connecting is refused at once.
inline std::string RefusedUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    close(fd);
    if (!bound) ADD_FAILURE() << "no free port on 127.0.0.1";
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/date";
}

class TimeServer {
  public:
    static constexpr const char* Marker = "mergefront-probe";

    enum class Date {
        Now,     // the server's clock, as a web server writes it
        Missing, // no date header at all
        Empty,   // a date header with nothing in it
        Text,    // the text the test gave (a lie, a garbled date)
        Hang,    // no answer until the client has given up
    };

    TimeServer() {
        server_.Get("/date", [this](const httplib::Request&, httplib::Response& res) { AnswerDate(res); });
        server_.Get("/probe", [this](const httplib::Request&, httplib::Response& res) { AnswerProbe(res); });
        // One answer a connection: a worker waiting on a kept-alive connection would hold the
        // server's stop for seconds.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TimeServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    std::string DateUrl() const { return Url("/date"); }
    std::string ProbeUrl() const { return Url("/probe"); }

    // The server's clock: what Date::Now answers.
    void SetNow(DateTime t) { nowTicks_.store(t.ticks); }
    void Advance(double seconds) { nowTicks_.store(DateTime{nowTicks_.load()}.AddSeconds(seconds).ticks); }
    DateTime Now() const { return DateTime{nowTicks_.load()}; }

    // How /date answers from now on (a queue of one-off answers is dropped).
    void SetDate(Date mode, std::string text = {}) {
        std::lock_guard lock(mutex_);
        date_ = mode;
        dateText_ = std::move(text);
        queued_.clear();
    }
    // One answer, before the ones SetDate decides; several queue up in order.
    void QueueDate(Date mode, std::string text = {}) {
        std::lock_guard lock(mutex_);
        queued_.push_back({mode, std::move(text)});
    }
    // The probe's answer; status 0 hangs until the client gives up.
    void SetProbe(int status, std::string body) {
        std::lock_guard lock(mutex_);
        probeStatus_ = status;
        probeBody_ = std::move(body);
    }
    // The probe as a reachable internet answers it: 200 and the marker near the top.
    void ProbeUp() {
        SetProbe(200, std::string("<html><title>") + Marker + "</title><body>" + std::string(300, '.'));
    }
    // A page that answers but is not ours (a captive portal's login page, say).
    void ProbeDown() { SetProbe(503, "unavailable"); }

    // Every answer waits this long first, as over a slow network.
    void SetDelay(std::chrono::milliseconds delay) { delayMs_.store(int(delay.count())); }

    int dateRequests() const { return dateRequests_.load(); }
    int probeRequests() const { return probeRequests_.load(); }

  private:
    struct Answer {
        Date mode;
        std::string text;
    };

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void Hang() {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
    }

    void Delay() const {
        if (const int ms = delayMs_.load(); ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    void AnswerDate(httplib::Response& res) {
        ++dateRequests_;
        Delay();
        Answer a;
        {
            std::lock_guard lock(mutex_);
            if (!queued_.empty()) {
                a = queued_.front();
                queued_.pop_front();
            } else {
                a = {date_, dateText_};
            }
        }
        switch (a.mode) {
        case Date::Now:
            res.set_header("Date", HttpDate(Now()));
            break;
        case Date::Missing:
            break;
        case Date::Empty:
            res.set_header("Date", "");
            break;
        case Date::Text:
            res.set_header("Date", a.text);
            break;
        case Date::Hang:
            Hang();
            break;
        }
        res.set_content("<html>the time</html>", "text/html");
    }

    void AnswerProbe(httplib::Response& res) {
        ++probeRequests_;
        Delay();
        int status;
        std::string body;
        {
            std::lock_guard lock(mutex_);
            status = probeStatus_;
            body = probeBody_;
        }
        if (status == 0) {
            Hang();
            status = 200;
        }
        res.status = status;
        res.set_content(body, "text/html");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int64_t> nowTicks_{DateTime::FromCivil(2026, 12, 23, 8, 0, 0).ticks};
    std::atomic<int> dateRequests_{0};
    std::atomic<int> probeRequests_{0};
    std::atomic<int> delayMs_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    Date date_ = Date::Now;
    std::string dateText_;
    std::deque<Answer> queued_;
    int probeStatus_ = 200;
    std::string probeBody_ = std::string("<html><title>") + Marker + "</title><body>" + std::string(300, '.');
};
} // namespace mf::test
