#pragma once
// The games services as far as the game asks them anything: whether the local player is signed in. The
// state is a setting ("games"/"signedIn" in assets/settings.json, read once; not signed in without it) that
// a test or a debug run may override. Main thread only.
#include <optional>

namespace engine {

class GamesServices {
 public:
  static bool IsLocalPlayerSignedIn();
  // nullopt goes back to the setting.
  static void SetSignedInOverride(std::optional<bool> signedIn);
  // How often the sign-in state has been read since the last ResetReads (tests).
  static int SignedInReads();
  static void ResetReads();
};

}  // namespace engine
