#include "economy/ConnectivityCheck.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/net/HttpClient.h"
#include "state/GameKernel.h"

#include <memory>

namespace mf {
namespace {
// The first n characters, not bytes: a page in UTF-8 is never cut inside a character.
std::string FirstCharacters(const std::string& text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < n; ++count) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}
} // namespace

const NetworkClockSettings& ConnectivityCheck::Settings() {
    // Nothing to ask without a scene's settings: every request then fails at once.
    static const NetworkClockSettings None;
    const GameKernel* kernel = GameKernel::Instance.get();
    return kernel ? kernel->session.network : None;
}

HttpOptions ConnectivityCheck::RequestOptions() {
    HttpOptions o;
    o.timeoutSeconds = Settings().timeoutSeconds;
    o.connectTimeoutSeconds = Settings().connectTimeoutSeconds;
    // The probe and the date are all we read; a page of any size is cut short.
    o.maxBodyBytes = 4096;
    return o;
}

Routine ConnectivityCheck::GetHtmlFromUri(std::string resource, std::string& html) {
    html.clear();
    if (resource.empty()) co_return;
    std::shared_ptr<HttpRequest> request = Services::http->Get(resource, RequestOptions());
    // An offline client answers at once; no frame is spent waiting for it. Polled, not a WaitUntil
    // holding a copy of the request: g++ 12 frees a local so captured in a coroutine twice.
    while (!request->IsDone())
        co_await NextFrame();
    const int status = request->Status();
    if (!request->Ok() || status < FirstAcceptedStatus || status > LastAcceptedStatus) co_return;
    // Four bytes a character at most.
    html = FirstCharacters(request->BodyPrefix(ProbeLength * 4), ProbeLength);
}

Routine ConnectivityCheck::CheckConnection(bool& connected) {
    connected = false;
    std::string html;
    co_await GetHtmlFromUri(Settings().probePage, html);
    if (html.empty()) {
        LogInfo("No internet connection: the probe page {} gave no answer", Settings().probePage);
        co_return;
    }
    connected = !Settings().probeMarker.empty() && html.find(Settings().probeMarker) != std::string::npos;
}
} // namespace mf
