/*
 * Holds the storage behind the shared service pointers, each null until assigned; Clear only
 * forgets the addresses and deletes nothing, so the objects' lifetime is managed elsewhere.
 */
#include "platform/Services.h"

namespace mf {
SaveStore* Services::save = nullptr;
Preferences* Services::preferences = nullptr;
Analytics* Services::analytics = nullptr;
Ads* Services::ads = nullptr;
Purchasing* Services::purchasing = nullptr;
Notifications* Services::notifications = nullptr;
HttpClient* Services::http = nullptr;
AudioManager* Services::audio = nullptr;

void Services::Clear() {
    save = nullptr;
    preferences = nullptr;
    analytics = nullptr;
    ads = nullptr;
    purchasing = nullptr;
    notifications = nullptr;
    http = nullptr;
    audio = nullptr;
}
} // namespace mf
