#pragma once
// The run report's "policy" section: what the policy holds once the promotion files are read, how each file's
// reading went, the remote switches as they read now and the forced ad's interval. Registered when a policy
// is created, so runs without one have no such section; null when the policy is gone by the report.
#include <nlohmann/json.hpp>

namespace game {

nlohmann::json PolicyReport();
void RegisterPolicyReport();

}  // namespace game
