#pragma once
// The service locator: where the game finds the save store, the preferences and the service
// stand-ins of this run. The session fills it before the scene sets up and empties it after
// the scene has quit; tests may fill it with their own.
//
// Every service but the save store is always there: before the session fills it and after
// Clear() it is a do-nothing one (platform/services/NoServices.h), so game code calls it without
// asking. The save store is the exception and may be null: with nowhere to save, a purchase must
// stay pending rather than be granted and lost, so the game asks for the store every time.
// Put a service back with Clear(), never by writing null.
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
