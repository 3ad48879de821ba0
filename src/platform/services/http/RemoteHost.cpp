/*
 * Turns the "remote" settings and an optional override into an absolute base URL, resolved
 * references and download options. Both values sit in one shared state; the settings are loaded
 * from the assets when first needed, unless Configure() has supplied them. Base() picks the
 * override or the configured base, and Resolve() and the option builders ask it anew on each call,
 * so a changed base takes effect with the next request. URLs are parsed and joined by libcurl's
 * URL API.
 */
#include "platform/engine/JsonFields.hpp"
#include "platform/services/http/RemoteHost.hpp"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/services/http/CurlUrl.hpp"

namespace engine {
namespace {

using nlohmann::json;
using UrlHandle = CurlUrlHandle;

struct State {
  std::optional<RemoteSettings> settings;
  std::optional<std::string> baseOverride;
};

State& S() {
  static State state;
  return state;
}

// With `base`, the handle holds the base first, and setting the full URL a second time makes curl
// resolve `text` against it. A null handle means that some step failed.
UrlHandle Url(std::string_view text, const char* base = nullptr) {
  UrlHandle handle(curl_url(), curl_url_cleanup);
  if (!handle) return handle;
  if (base && curl_url_set(handle.get(), CURLUPART_URL, base, CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return UrlHandle(nullptr, curl_url_cleanup);
  // curl takes a C string, which would end at an embedded NUL and silently drop the rest, so such
  // text is refused.
  const std::string owned(text);
  if (owned.find('\0') != std::string::npos ||
      curl_url_set(handle.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return UrlHandle(nullptr, curl_url_cleanup);
  return handle;
}

std::string FolderUrl(const std::filesystem::path& folder) {
  char* escaped = nullptr;
  std::string url = "file://";
  for (const auto& piece : folder) {
    if (piece == "/" || piece.empty()) continue;
    escaped = curl_easy_escape(nullptr, piece.c_str(), static_cast<int>(piece.string().size()));
    url += "/" + std::string(escaped ? escaped : "");
    curl_free(escaped);
  }
  return url + "/";
}

HttpOptions Options(std::size_t maxBytes) {
  const RemoteSettings& s = RemoteHost::Settings();
  HttpOptions options;
  options.connectTimeoutSeconds = s.connectTimeoutSeconds;
  options.timeoutSeconds = s.timeoutSeconds;
  options.maxBytes = maxBytes;
  options.maxRedirects = s.maxRedirects;
  options.maxImageSide = s.maxImageSide;
  if (!s.caFile.empty()) {
    std::filesystem::path ca(s.caFile);
    options.caFile = (ca.is_absolute() ? ca : Resources::Root() / ca).string();
  }
  // A file base confines file downloads to its folder. The root is a path, not a URL, hence the
  // decoding of %20 and the like.
  const std::string base = RemoteHost::Base();
  if (auto url = Url(base); url && UrlScheme(url.get()) == "file")
    options.fileRoot = UrlPart(url.get(), CURLUPART_PATH, CURLU_URLDECODE);
  return options;
}

}  // namespace

RemoteSettingsRead ParseRemoteSettings(std::string_view text) {
  RemoteSettingsRead read;
  // With exceptions switched off, broken JSON comes back as a discarded value.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    read.problem = "not a JSON object";
    return read;
  }
  auto it = root.find("remote");
  if (it == root.end() || !it->is_object()) {
    read.problem = "no \"remote\" object";
    return read;
  }
  const json& o = *it;
  RemoteSettings& s = read.settings;
  std::string& problem = read.problem;
  // Read into a copy, so that a refused URL leaves the default in `s.base`. Text without "://" is
  // taken as a folder and skips the URL check.
  std::string base = s.base;
  ReadTextField(o, "base", base, problem);
  if (base.find("://") != std::string::npos && !RemoteHost::CheckBaseUrl(base).empty())
    AddFieldProblem(problem, "\"base\": " + RemoteHost::CheckBaseUrl(base));
  else
    s.base = base;
  ReadTextField(o, "configUrl", s.configUrl, problem);
  ReadNumberField(o, "connectTimeoutSeconds", 0.05, 120, s.connectTimeoutSeconds, problem);
  ReadNumberField(o, "timeoutSeconds", 0.05, 600, s.timeoutSeconds, problem);
  ReadNumberField(o, "maxXmlBytes", 1, 64 << 20, s.maxXmlBytes, problem);
  ReadNumberField(o, "maxImageBytes", 1, 64 << 20, s.maxImageBytes, problem);
  ReadNumberField(o, "maxConfigBytes", 1, 64 << 20, s.maxConfigBytes, problem);
  ReadNumberField(o, "maxImageSide", 1, 8192, s.maxImageSide, problem);
  ReadNumberField(o, "maxRedirects", 0, 20, s.maxRedirects, problem);
  ReadTextField(o, "caFile", s.caFile, problem);
  ReadNumberField(o, "fetchesPerMinute", 1, 1000, s.fetchesPerMinute, problem);
  ReadTextField(o, "dependencyStatus", s.dependencyStatus, problem);
  return read;
}

// The reference points into the shared state, so it must not be kept across Reset().
const RemoteSettings& RemoteHost::Settings() {
  auto& s = S();
  if (!s.settings) {
    auto text = Resources::LoadText("settings.json");
    if (!text) {
      Log::Warning("Remote: no settings.json in the assets; the remote host is the assets' remote/ folder");
      s.settings = RemoteSettings{};
    } else {
      RemoteSettingsRead read = ParseRemoteSettings(*text);
      if (!read.problem.empty()) Log::Warning("Remote: settings.json: {}", read.problem);
      s.settings = std::move(read.settings);
    }
  }
  return *s.settings;
}

void RemoteHost::Configure(RemoteSettings settings) { S().settings = std::move(settings); }

void RemoteHost::Reset() {
  S().settings.reset();
  S().baseOverride.reset();
}

std::string RemoteHost::CheckBaseUrl(std::string_view url) {
  auto handle = Url(url);
  if (url.find("://") == std::string_view::npos || !handle) return "not a URL";
  const std::string scheme = UrlScheme(handle.get());
  if (scheme != "file" && scheme != "http" && scheme != "https") return "not a file, http or https URL";
  if (scheme != "file" && UrlPart(handle.get(), CURLUPART_HOST).empty()) return "no host";
  if (!UrlPart(handle.get(), CURLUPART_QUERY).empty() || !UrlPart(handle.get(), CURLUPART_FRAGMENT).empty())
    return "a folder's URL has no query or fragment";
  return {};
}

void RemoteHost::SetBaseOverride(std::optional<std::string> url) { S().baseOverride = std::move(url); }

std::string RemoteHost::Base() {
  // With an override set, the settings are not even loaded here.
  std::string base = S().baseOverride ? *S().baseOverride : Settings().base;
  if (base.find("://") == std::string::npos) {
    std::filesystem::path folder(base);
    if (!folder.is_absolute()) folder = Resources::Root() / folder;
    return FolderUrl(folder.lexically_normal());
  }
  // back() needs a non-empty string, which the "://" found above ensures.
  if (base.back() != '/') base += '/';
  return base;
}

std::string RemoteHost::Resolve(std::string_view reference) {
  if (reference.empty()) return {};
  const std::string base = Base();
  auto url = Url(reference, base.c_str());
  return url ? UrlPart(url.get(), CURLUPART_URL) : std::string();
}

HttpOptions RemoteHost::XmlOptions() { return Options(Settings().maxXmlBytes); }
HttpOptions RemoteHost::ImageOptions() { return Options(Settings().maxImageBytes); }
HttpOptions RemoteHost::ConfigOptions() { return Options(Settings().maxConfigBytes); }

}  // namespace engine
