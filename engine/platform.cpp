/*
 * Keeps device settings and installed callbacks in one static object that every Platform method
 * but Version and MakeThisThreadBackground reaches through State(). An installed callback takes
 * over opening addresses or analytics; without one, the call ends in the log. The fields have no
 * lock, so callers on different threads must order their calls.
 */
#include "engine/platform.hpp"

#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/log.hpp"

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kBuildCanQuit = false;
#else
constexpr bool kBuildCanQuit = true;
#endif

struct PlatformState {
  std::string deviceLanguage;
  std::function<bool(const std::string&)> opener;
  std::string lastUrl;
  std::function<void(const std::string&, const Platform::AnalyticsParameters&)> analytics;
  bool canQuit = kBuildCanQuit;
  bool quitRequested = false;
};

PlatformState& State() {
  // Built on the first call, so it is ready even for callers running during static initialization.
  static PlatformState s;
  return s;
}

// "es_ES.UTF-8" -> Spanish; everything else is English, the game's other language.
std::string LanguageFromLocale(const char* locale) {
  if (locale != nullptr && std::strncmp(locale, "es", 2) == 0) return "Spanish";
  return "English";
}
}  // namespace

std::string Platform::DeviceLanguage() {
  PlatformState& s = State();
  // A language that was set wins over the environment; setting an empty one brings the environment
  // back.
  if (!s.deviceLanguage.empty()) return s.deviceLanguage;
  // The first non-empty variable decides: an empty LC_ALL with LANG=es_ES.UTF-8 gives Spanish, but
  // LC_ALL=C gives English whatever LANG holds.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && v[0] != '\0') return LanguageFromLocale(v);
  }
  return "English";
}

void Platform::SetDeviceLanguage(std::string language) { State().deviceLanguage = std::move(language); }

std::string Platform::Version() { return OMBREL_VERSION; }

bool Platform::CanQuit() { return State().canQuit; }

void Platform::SetCanQuit(bool can) { State().canQuit = can; }

void Platform::Quit() {
  // A refused request is not remembered, so a later SetCanQuit(true) does not revive it.
  if (State().canQuit) State().quitRequested = true;
}

bool Platform::QuitRequested() { return State().quitRequested; }

void Platform::ResetQuit() {
  State().canQuit = kBuildCanQuit;
  State().quitRequested = false;
}

bool Platform::OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0) {
    Log::Warning("Refused to open '" + url + "': only https addresses are opened");
    return false;
  }
  for (char c : url) {
    // Without the cast, bytes above 127 would be negative where char is signed, and so refused as
    // control characters.
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '\\') {
      Log::Warning("Refused to open an address with unsafe characters");
      return false;
    }
  }
  PlatformState& s = State();
  // Recorded before the opener runs, so it holds even when the opener returns false; refused
  // addresses leave it unchanged.
  s.lastUrl = url;
  if (s.opener) return s.opener(url);
  Log::Info("Open URL: " + url);
  return true;
}

void Platform::SetUrlOpener(std::function<bool(const std::string&)> opener) { State().opener = std::move(opener); }

const std::string& Platform::LastOpenedURL() { return State().lastUrl; }

void Platform::SendAnalytics(const std::string& event, const AnalyticsParameters& parameters) {
  PlatformState& s = State();
  if (s.analytics) {
    s.analytics(event, parameters);
    return;
  }
  std::string line = "Analytics event " + event;
  // The map iterates in key order, so b=2 and a=1 are logged as " a=1 b=2".
  for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
  Log::Info(line);
}

void Platform::SetAnalyticsSink(std::function<void(const std::string&, const AnalyticsParameters&)> sink) {
  State().analytics = std::move(sink);
}

// Niceness runs from -20 to 19 and higher yields more. The result is ignored: on failure the
// thread keeps its old niceness.
void Platform::MakeThisThreadBackground() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // On Linux a thread has a niceness of its own, addressed by its thread id.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
#endif
}

}  // namespace engine
