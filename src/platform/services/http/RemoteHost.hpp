#pragma once
// The configured remote host: the folder (file, http or https URL) that holds "ads2018/" and the remote
// configuration document, with the time-outs and size caps of what is fetched from it. Read from the
// "remote" object of assets/settings.json; a relative base is a folder of the assets, so the shipped game
// configures itself from assets/remote/ without a network. --remote-base replaces the base. Main thread only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/http/Http.hpp"

namespace engine {

struct RemoteSettings {
  std::string base = "remote/";                 // URL, or a folder of the assets
  std::string configUrl = "remoteconfig.json";  // URL, or relative to the base
  double connectTimeoutSeconds = 5;
  double timeoutSeconds = 10;
  std::size_t maxXmlBytes = 1u << 20;
  std::size_t maxImageBytes = 2u << 20;
  std::size_t maxConfigBytes = 256u << 10;
  int maxImageSide = 1024;
  int maxRedirects = 3;
  std::string caFile;  // PEM bundle trusted instead of the system's; relative: in the assets
  int fetchesPerMinute = 5;
  std::string dependencyStatus = "Available";  // what the analytics platform's dependency check answers
};

struct RemoteSettingsRead {
  RemoteSettings settings;
  std::string problem;  // empty when the text was read as it is
};

// Reads the "remote" object of a settings file; a damaged value keeps its default and is named in `problem`.
RemoteSettingsRead ParseRemoteSettings(std::string_view text);

class RemoteHost {
 public:
  // Loaded from the assets' settings.json on first use.
  static const RemoteSettings& Settings();
  static void Configure(RemoteSettings settings);
  // Forgets the settings and the override (tests).
  static void Reset();

  // Empty when `url` may be a remote base (a file, http or https URL with a host, or a file path); else why not.
  static std::string CheckBaseUrl(std::string_view url);
  static void SetBaseOverride(std::optional<std::string> url);

  // The base as an absolute URL ending in '/'.
  static std::string Base();
  // A reference read from the remote or the settings (absolute, or relative to the base) as an absolute URL;
  // empty when it cannot be one.
  static std::string Resolve(std::string_view reference);
  // The options of each kind of download; file URLs stay inside the base folder when the base is one.
  static HttpOptions XmlOptions();
  static HttpOptions ImageOptions();
  static HttpOptions ConfigOptions();
};

}  // namespace engine
