/*
 * Holds two show flags for other code to read and carries out calls that arrive by name.
 * ReceiveNativeMessage maps the name to a method: one opens a store link after checking the id,
 * one quits the application, one lowers both flags.
 */
#include "promo/WebViewController.hpp"

#include <algorithm>

#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"

namespace game {

void WebViewController::Awake() { instance = this; }

void WebViewController::ShowMoreGames() { showWebView = true; }

void WebViewController::ShowToastMsg(const std::string& /*msg*/) {
  engine::Log::Info("----------- callToShowToastMsg");
}

void WebViewController::BackPressedAction() {}

void WebViewController::SetToastObj() {}

void WebViewController::LoadDummyUrls() {}

bool WebViewController::IsApplicationId(std::string_view id) {
  // all_of is true for an empty range, hence the separate empty check. "com.example.game" passes,
  // while "a&b=c" fails at the '&'.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
  });
}

void WebViewController::OpenLink(const std::string& str) {
  engine::Log::Info("---------- OpenLink={}", engine::Log::Printable(str));
  // The id becomes part of a link the system opens: anything but an id could carry a query, a path or a
  // second link.
  if (!IsApplicationId(str)) {
    engine::Log::Warning("OpenLink refused: not an application id (letters, digits, dots and underscores)");
    return;
  }
  engine::Application::OpenURL("market://details?id=" + str);
}

void WebViewController::ExitApp(const std::string& /*str*/) {
  engine::Log::Info("----------ExitApp---");
  engine::Application::Quit();
}

void WebViewController::orvohideWebView(const std::string& /*str*/) {
  engine::Log::Info("----------orvohidewebview---");
  // Both flags drop together, whichever one was raised.
  showWebView = false;
  showExitView = false;
}

bool WebViewController::ReceiveNativeMessage(std::string_view method, const std::string& argument) {
  if (method == "OpenLink") {
    OpenLink(argument);
  } else if (method == "ExitApp") {
    ExitApp(argument);
  } else if (method == "orvohideWebView") {
    orvohideWebView(argument);
  } else {
    engine::Log::Warning("WebViewController: no native callback named {}", engine::Log::Printable(method));
    return false;
  }
  // True means the name was known, not that the call had an effect: an OpenLink refused for its id
  // still ends here.
  return true;
}

}  // namespace game
