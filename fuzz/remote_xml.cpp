// A remote XML file read into the advertisement policy, as the common file and as the category file: any text
// leaves the policy's lists and switches in the shapes the pages rely on. The reader is kept inactive, so an
// input's more-games addresses start no download.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzCheck.hpp"
#include "FuzzWorld.hpp"
#include "ads/AdManager.hpp"
#include "ads/XMLReader.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/services/xml/XmlDocument.hpp"

namespace {

FuzzWorld& TheWorld() {
  static FuzzWorld world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  TheWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzWorld& world = TheWorld();
  const engine::XmlDocument doc =
      engine::XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  game::AdManager* policy = nullptr;
  game::XMLReader* reader = nullptr;
  world.engine->RegisterScene("Read", [&](engine::Scene& scene) {
    // The policy's start-up only runs in the start-up scene, so here it only sets its rotation positions.
    policy = scene.CreateObject("AdManager").AddComponent<game::AdManager>();
    engine::GameObject& holder = scene.CreateObject("XMLReader");
    holder.SetActive(false);
    reader = holder.AddComponent<game::XMLReader>();
  });
  world.engine->LoadSceneNow("Read");
  game::AdManager::_instance = policy;
  reader->MainNode = doc.Root();
  reader->ReadAllCommonXmlData();
  reader->MainMenuAdNode = doc.Root();
  reader->ReadMenuAdXmlData();
  FUZZ_CHECK(std::isfinite(policy->LcAdDelay) && std::isfinite(policy->LfAdDelay));
  FUZZ_CHECK(std::isfinite(policy->PreLfAdDelay) && std::isfinite(policy->LsAdDelay));
  FUZZ_CHECK(std::isfinite(policy->LastAdShownTime));
  FUZZ_CHECK(policy->MgImgLinkList.size() <= 10);
  FUZZ_CHECK(policy->MgLinkToList.size() <= policy->MgImgLinkList.size());
  world.engine->LoadSceneNow("Empty");
  game::AdManager::_instance = nullptr;
  return 0;
}
