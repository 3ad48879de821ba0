/*
 * Re-reads the stored coin count on each update, so nothing has to notify the label.
 */
#include "race/scoreupdate.hpp"

#include "platform/engine/Prefs.hpp"

namespace game {

void scoreupdate::Update() {
  if (CoinText) CoinText->text = std::to_string(engine::Prefs::GetInt("Mycoins"));
}

}  // namespace game
