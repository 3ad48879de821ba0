/*
 * Builds the hidden riding instructions: one card with three rows made by HelpRow and a button
 * that hands control back to the manager. The root goes into the manager's helpImg field, through
 * which it can be shown later.
 */
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

namespace {

// One line of the help: an icon in a coloured tile, then what to do.
void HelpRow(engine::GameObject& card, const char* name, IconKind icon, engine::Color tile, const char* text,
             const char* key, float y) {
  engine::GameObject& row = Box(card, name, Place::Centre({840, 120}, {0, y}));
  engine::Image& square = ImageBox(row, "Tile", Place::At({0, 0.5f}, {110, 110}), tile, 26);
  square.bottomEdge = 6;
  // The lower edge is the tile's own colour at 65 percent brightness, so a channel of 0.8 becomes
  // 0.52, and any tile colour gets a matching edge. Alpha is set to 1 whatever the tile's is.
  square.bottomEdgeColor = engine::Color{tile.r * 0.65f, tile.g * 0.65f, tile.b * 0.65f, 1};
  // Raised by 3, half of the 6-unit bottom edge, so the icon sits in the middle of the face above
  // that edge.
  IconBox(*square.gameObject(), "Icon", icon, Place::Centre({64, 64}, {0, 3}));
  // The left inset of 140 clears the 110-wide tile and leaves a gap of 30.
  auto& line = Localize(Body(row, "Text", text, Place::Fill(140, 0, 0, 0), 40), key);
  line.alignment = engine::TextAnchor::MiddleLeft;
  line.color = engine::Color::white();
}

}  // namespace

engine::GameObject& BuildHelpPanel(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& help = Modal(root, "helpImg");
  engine::GameObject& card =
      Panel(help, "Card", Place::Centre({980, 820}),
            PanelStyle{.title = "HOW TO RIDE", .titleKey = "help_title", .header = palette::kGreen});
  // Rows are 120 high and 140 apart (170, 30, -110), so 20 stays free between them; a fourth at
  // -250 would run into the button, whose top is at -220.
  HelpRow(card, "Throttle", IconKind::Arrow, palette::kOrange, "Hold the throttle on the right to ride.",
          "help_throttle", 170);
  HelpRow(card, "Lean", IconKind::ArrowLeft, palette::kBlue,
          "Lean with the buttons on the left to land on both wheels.", "help_lean", 30);
  HelpRow(card, "Flip", IconKind::Retry, palette::kRed, "In the air, tap FLIP for a stunt.", "help_flip", -110);
  Localize(Button(card, "HelpContinueClick", "CONTINUE", ButtonStyle::Primary, Place::Centre({440, 140}, {0, -290}),
                  kRaceClick, Call(manager, &GameManager::HelpContinueClick)),
           "continue");
  manager.helpImg = &help;
  help.SetActive(false);
  return help;
}

}  // namespace game
