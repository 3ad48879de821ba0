#pragma once
// Labels that code fills at run time from the "UI" string table. ShowTableText shows an entry in the selected
// language now and again after every change of locale, with the same arguments; where the tables cannot give
// the entry (the service not started yet, or the entry missing) the label shows the English text the code
// passes along, so it never reads as a key. ShowFixedText puts a text that is the same in every language
// (a number, a name) on a label that showed an entry before, so a later change of locale leaves it alone.
//
// `follower` is the caller's handle on the label's follower (the LocalizeStringEvent on its object, added on
// the first call; a builder's kit::Localize event is taken over). Keep one per label: after the first call
// nothing is looked up, and showing the entry it already shows costs nothing, so routines may call it every
// tick.
#include <string>
#include <vector>

#include "platform/engine/Object.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

void ShowTableText(engine::Text* text, engine::Ref<engine::LocalizeStringEvent>& follower, const std::string& key,
                   std::string english, std::vector<std::string> arguments = {});
void ShowFixedText(engine::Text* text, engine::Ref<engine::LocalizeStringEvent>& follower, std::string value);

// The entry's text now, with "{0}", "{1}", ... filled; `english` (filled the same way) where there is none.
std::string TableString(const std::string& key, const std::string& english,
                        const std::vector<std::string>& arguments = {});

}  // namespace game
