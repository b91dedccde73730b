#pragma once
// The service locator: where the game finds the save store, the preferences and the service
// stand-ins of this run. The session fills it before the scene sets up and empties it after
// the scene has quit; tests may fill it with their own.
namespace mf {
class SaveStore;
class Preferences;
class Analytics;
class Ads;
class Purchasing;
class Notifications;
class HttpClient;
class AudioManager;

struct Services {
    static SaveStore* save;
    static Preferences* preferences;
    static Analytics* analytics;
    static Ads* ads;
    static Purchasing* purchasing;
    static Notifications* notifications;
    static HttpClient* http;
    static AudioManager* audio;
    static void Clear();
};
} // namespace mf
