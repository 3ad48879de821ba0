/*
 * Counts the live instances, which is what AnyAlive() reads.
 */
#include "platform/engine/ui/TurnAsPicture.hpp"

namespace engine {

TurnAsPicture::TurnAsPicture() { ++alive_; }

TurnAsPicture::~TurnAsPicture() { --alive_; }

}  // namespace engine
