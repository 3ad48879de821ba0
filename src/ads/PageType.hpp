#pragma once
namespace game {

// The page on which the advertisement policy is asked what to do when it opens.
enum class PageType { Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6 };

}  // namespace game
