/*
 * Answers whether the local player is signed in, from one static state: an override wins,
 * otherwise the setting is read once and cached.
 */
#include "platform/services/games/GamesServices.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.hpp"

namespace engine {
namespace {

struct State {
  std::optional<bool> setting;
  std::optional<bool> override;
  int reads = 0;
};

State& S() {
  static State state;
  return state;
}

bool ReadSetting() {
  auto text = Resources::LoadText("settings.json");
  if (!text) return false;
  auto root = nlohmann::json::parse(*text, nullptr, false);
  if (!root.is_object()) return false;
  auto games = root.find("games");
  if (games == root.end() || !games->is_object()) return false;
  auto signedIn = games->find("signedIn");
  // The type is checked first because get<bool>() throws on a value such as "yes".
  return signedIn != games->end() && signedIn->is_boolean() && signedIn->get<bool>();
}

}  // namespace

bool GamesServices::IsLocalPlayerSignedIn() {
  State& s = S();
  // Overridden answers count as reads too.
  ++s.reads;
  if (s.override) return *s.override;
  // A false from a missing file is cached as well, and ResetReads() does not clear it.
  if (!s.setting) s.setting = ReadSetting();
  return *s.setting;
}

void GamesServices::SetSignedInOverride(std::optional<bool> signedIn) { S().override = signedIn; }

int GamesServices::SignedInReads() { return S().reads; }

void GamesServices::ResetReads() { S().reads = 0; }

}  // namespace engine
