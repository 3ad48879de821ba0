#pragma once
// Reads the two remote promotion files into the policy at every start: the common file that several games
// share ("ads2018/allcomman.xml", root GameData) and the category file named after the game's category (root
// games). Both are fetched side by side; a file that cannot be fetched or read leaves the policy as it was,
// and a missing or bad value stops that file's reading where it stands (what was read stays). After the
// common file the more-games icons are fetched one after another, each address once. Links that arrive here
// are only stored; they are opened elsewhere through the platform, never used as a path. Kept across scene
// loads so that a slow download may finish after the start-up scene is gone; one per app start.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/services/http/Http.hpp"
#include "platform/services/xml/XmlDocument.hpp"

namespace game {

class XMLReader : public engine::Behaviour {
 public:
  enum class ReadState { NotStarted, Loading, Read, Failed };
  struct Outcome {
    ReadState state = ReadState::NotStarted;
    std::string reason;  // why it failed or where the reading stopped; empty otherwise
  };

  static inline engine::Ref<XMLReader> instance;

  engine::XmlElement MainNode;
  engine::XmlElement MainMenuAdNode;
  engine::XmlElement MoreGamesNode;
  int NextMGIndex = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Routine LoadAllCommonXML();
  engine::Routine LoadMenuAdXML();
  void ReadAllCommonXmlData();
  void ReadMenuAdXmlData();
  engine::Routine DownloadImg(std::string url, int Index);
  int IsFoundMGLink(int Index) const;

  const Outcome& CommonOutcome() const { return common_; }
  const Outcome& CategoryOutcome() const { return category_; }
  // Icon downloads asked for so far (a repeated address is not asked again).
  int IconRequests() const { return iconRequests_; }

  static const char* ReadStateName(ReadState state);

 private:
  // Steps 1 to 7 of either file's load; `read` reads the selected root.
  engine::Routine Load(std::string url, std::string_view rootName, std::string_view startLine, Outcome& outcome,
                       engine::XmlElement& node, void (XMLReader::*read)());
  void ContinueChain();
  void EndChain();

  Outcome common_;
  Outcome category_;
  int iconRequests_ = 0;
  bool duplicate_ = false;
  std::vector<engine::HttpRequestId> requests_;
};

}  // namespace game
