#include "platform/Services.h"

#include "platform/net/HttpClient.h"
#include "platform/services/NoServices.h"

namespace mf {
namespace {
// The do-nothing services, made once and kept to the very end of the process: a component torn
// down as the process ends may still call one.
struct NoServices {
    NoPreferences preferences;
    NoAnalytics analytics;
    NoAds ads;
    NoPurchasing purchasing;
    NoNotifications notifications;
    HttpClient http{true}; // offline: every request fails the moment it is made
    SilentAudio audio;
};

NoServices& None() {
    static NoServices* none = new NoServices;
    return *none;
}
} // namespace

SaveStore* Services::save = nullptr;
Preferences* Services::preferences = &None().preferences;
Analytics* Services::analytics = &None().analytics;
Ads* Services::ads = &None().ads;
Purchasing* Services::purchasing = &None().purchasing;
Notifications* Services::notifications = &None().notifications;
HttpClient* Services::http = &None().http;
AudioManager* Services::audio = &None().audio;

void Services::Clear() {
    save = nullptr;
    preferences = &None().preferences;
    analytics = &None().analytics;
    ads = &None().ads;
    purchasing = &None().purchasing;
    notifications = &None().notifications;
    http = &None().http;
    audio = &None().audio;
}
} // namespace mf
