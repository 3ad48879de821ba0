/*
 * Reads the steady clock as seconds in a double, fractions included.
 */
#include "platform/engine/Time.hpp"

#include <chrono>

namespace engine {

double SteadyClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
