#pragma once
// The more-games panel: one promoted game at a time, the next one in turn at each opening, also across runs
// ("LastShownMGIndex"). Pictures and links come from the remote promotion files through the policy; the
// panel does not open before a picture has arrived. Callers reach it through its instance.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class LCMoreGames : public engine::Behaviour {
 public:
  static inline engine::Ref<LCMoreGames> instance;

  // One entry per promoted game, each with an Image on its own object.
  std::vector<engine::Ref<engine::GameObject>> MGList;
  // The entries have been given their pictures.
  bool IsCreatedMGList = false;
  int MgListCount = 0;

  LCMoreGames();
  void Awake() override;

  virtual void Open();
  virtual void Close();
  // Called by the promotion reader once every more-games icon has had its turn.
  virtual void CreateMGList(int count);
  void MGBtnClick(int index);

 private:
  void ShowNext();
};

}  // namespace game
