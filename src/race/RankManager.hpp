#pragma once
// Writes the live standings into the ranking rows: one row per racer, nearest to the finish first.
// Each row is a Text whose parent carries the row's background image and has the row's icon image as its
// second child.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/Player.hpp"

namespace game {

class RankManager : public engine::Behaviour {
 public:
  static inline engine::Ref<RankManager> instance;

  std::vector<engine::Ref<engine::Text>> txtRanks;
  // By racer name, in the order the names first came (the order equal distances keep).
  std::vector<std::pair<std::string, Player>> players;

  void Awake() override;

  // Row k <- "k+1 . name" of the race tracker's racer k (the player's bike first).
  void InsertNamesInTextField();
  // Stores the entry under its name and rewrites every row from the stored entries, nearest first.
  void SetRank(const Player& player);

  // The stored entries in the order of the rows.
  std::vector<Player> Standings() const;
  // "k+1 . name", the text of row k.
  static std::string RowText(std::size_t k, const std::string& name);
  // The row's background (on the text's parent) and its icon (the parent's second child); null if absent.
  engine::Image* RowBackground(std::size_t k) const;
  engine::Image* RowIcon(std::size_t k) const;

 private:
  // A row's images, looked up once for its text (the standings rewrite them every half second); again only
  // when the row's text is another one or an image went.
  struct RowParts {
    engine::Ref<engine::Text> row;
    engine::Ref<engine::Image> background, icon;
  };
  const RowParts& Parts(std::size_t k) const;
  mutable std::vector<RowParts> rowParts_;
};

}  // namespace game
