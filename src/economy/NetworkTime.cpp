#include "economy/NetworkTime.h"

#include "economy/ConnectivityCheck.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/net/HttpClient.h"

#include <memory>

namespace mf {
namespace {
struct TimeAnswer {
    std::string header;    // the "date" header, "" when there was none
    bool answered = false; // the server answered at all (false: timed out, refused, unreachable)
    double askedAt = 0;
    double answeredAt = 0;
};

// One GET of the time server, polled each frame (see ConnectivityCheck::GetHtmlFromUri).
Routine AskTimeServer(TimeAnswer& answer) {
    answer = TimeAnswer{};
    if (!ConnectivityCheck::Settings().timeServer.empty()) {
        answer.askedAt = RoutineClock::RealNow();
        std::shared_ptr<HttpRequest> request = Services::http->Get(ConnectivityCheck::Settings().timeServer,
                                                                   ConnectivityCheck::RequestOptions());
        while (!request->IsDone())
            co_await NextFrame();
        answer.answeredAt = RoutineClock::RealNow();
        answer.answered = request->Ok();
        answer.header = request->Header("date").value_or(std::string());
    }
}

DateTime ParseIso8601OrMin(const std::string& text) {
    return DateTime::ParseIso8601(text).value_or(DateTime::MinValue());
}

// A date we cannot read is no date: nothing is ever paid from it.
std::optional<DateTime> ReadDate(const TimeAnswer& answer) {
    if (answer.header.empty()) return std::nullopt;
    std::optional<DateTime> date = DateTime::ParseHttpDate(answer.header);
    if (!date) LogWarning("The time server's date '{}' cannot be read", answer.header.substr(0, 64));
    return date;
}
} // namespace

std::optional<DateTime> NetworkTime::Parse(const std::string& text) {
    if (auto http = DateTime::ParseHttpDate(text)) return http;
    return DateTime::ParseIso8601(text);
}

std::string NetworkTime::DeviceText(DateTime utc) {
    return utc.ToIso8601();
}

Routine NetworkTime::NowIfConnected(DateTime deviceNow, DateTime& now) {
    bool connected = false;
    co_await ConnectivityCheck::CheckConnection(connected);
    now = deviceNow;
    if (!connected) {
        LogInfo("No internet connection; the device's UTC time {} is used", deviceNow.ToIso8601());
        co_return;
    }
    NetworkTimeResult fetched;
    co_await Fetch(fetched, deviceNow);
    now = fetched.time;
}

Routine NetworkTime::Fetch(NetworkTimeResult& out, DateTime fallbackUtc) {
    out = NetworkTimeResult{};
    const double startedAt = RoutineClock::RealNow();
    TimeAnswer answer;
    co_await AskTimeServer(answer);
    std::optional<DateTime> date = ReadDate(answer);
    // A second try when the first answered without a date. One that got no answer is not sent
    // again: a silent server would only hold the player at the start for another time-out.
    if (!date && answer.answered) {
        co_await AskTimeServer(answer);
        date = ReadDate(answer);
    }
    if (date) {
        out.text = answer.header;
        out.time = *date;
        out.fromNetwork = true;
        out.askedAt = answer.askedAt;
        out.answeredAt = answer.answeredAt;
    } else {
        LogWarning("The time server gave no date; the device's UTC time {} is used", DeviceText(fallbackUtc));
        out.text = DeviceText(fallbackUtc);
        out.time = ParseIso8601OrMin(out.text);
        // The device's moment is the caller's, taken when it asked.
        out.askedAt = out.answeredAt = startedAt;
    }
}
} // namespace mf
