#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

// Services of the device the game runs on. Backends install the real ones; the defaults serve
// headless runs and tests.
class Platform {
 public:
  // The device's language as a name of the localization table ("English", "Spanish", ...).
  static std::string DeviceLanguage();
  static void SetDeviceLanguage(std::string language);
  static std::string Version();

  // Opens a web address in the system's browser. Only https addresses are opened; anything else
  // is logged and refused. Returns whether it was handed on.
  static bool OpenURL(const std::string& url);
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  static const std::string& LastOpenedURL();

  using AnalyticsParameters = std::map<std::string, std::string>;
  // The analytics sink; without one installed, events are logged.
  static void SendAnalytics(const std::string& event, const AnalyticsParameters& parameters);
  static void SetAnalyticsSink(std::function<void(const std::string&, const AnalyticsParameters&)> sink);

  // Whether the game can close itself: a desktop window can, a page in a browser cannot (the
  // player closes its tab). SetCanQuit pretends either, for tests; ResetQuit goes back to what
  // the build can and forgets any request.
  static bool CanQuit();
  static void SetCanQuit(bool can);
  // Asks the window to close once this frame is over, as its own close button does; ignored
  // where the game cannot close itself.
  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();

  // Lets the calling thread yield the processor to the others (the main thread above all) when
  // there are not enough cores for all: for work that runs behind the frames. Does nothing where
  // the system has no such notion.
  static void MakeThisThreadBackground();
};

}  // namespace engine
