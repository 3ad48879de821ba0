/*
 * Gives each object the life token that Refs watch and a new id, counting from 1.
 */
#include "platform/engine/Object.hpp"

namespace engine {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<char>(0)), id_(nextInstanceId++) {}
Object::~Object() = default;

}  // namespace engine
