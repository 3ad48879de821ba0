/*
 * Hands out blank textures at once and paints them when a drawer calls Ensure. Make queues the
 * painter by texture id; Kept does the same but shares the texture by key through Find and Shelve.
 * The shelf and the queue hold weak pointers, so a picture lives as long as its users do, or as
 * long as Retire holds it for the coming scenes. SceneBuilt must be called once per built scene,
 * as its count decides when retired pictures go.
 */
#include "art/LazyArt.hpp"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Log.hpp"

namespace game {
namespace {

struct Pending {
  std::weak_ptr<const engine::Texture> texture;
  LazyArt::Painter painter;
};

// Holds a strong handle: this is what keeps the picture alive after its drawers have gone.
struct Retired {
  engine::TextureHandle texture;
  std::uint64_t builds = 0;  // scene builds finished when it was retired
};

struct State {
  std::unordered_map<std::uint64_t, Pending> waiting;  // by texture id
  std::unordered_map<std::string, std::weak_ptr<const engine::Texture>> shelf;
  // The shelf turned round, so that Retire can tell from a texture's id whether it was shelved.
  std::unordered_map<std::uint64_t, std::string> keys;  // shelved texture id -> key
  std::deque<Retired> retired;                          // oldest first
  // The sum of Bytes over retired; whatever adds or removes an entry must change both.
  std::size_t retiredBytes = 0;
  std::uint64_t builds = 0;
  std::uint64_t paints = 0;
};

State& Lazy() {
  static State state;
  return state;
}

// Counts four bytes a pixel from the size alone, whether or not the pixels are held at the time,
// so an entry takes off exactly what it added. A 240 x 160 flag counts as 153,600.
std::size_t Bytes(const engine::Texture& texture) {
  return static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
}

// Removes the entries that drop picks, taking their bytes off while the handle is still there to
// be measured.
template <typename Drop>
void DropRetired(State& state, Drop drop) {
  std::erase_if(state.retired, [&](const Retired& r) {
    if (!drop(r)) return false;
    state.retiredBytes -= Bytes(*r.texture);
    return true;
  });
}

void ForgetExpired(State& state) {
  std::erase_if(state.shelf, [](const auto& item) { return item.second.expired(); });
  // Runs after the shelf has been cleaned, so ids whose key has just gone are dropped in the same
  // pass.
  std::erase_if(state.keys, [&](const auto& item) {
    auto it = state.shelf.find(item.second);
    return it == state.shelf.end() || it->second.expired();
  });
}

}  // namespace

engine::TextureHandle LazyArt::Make(int width, int height, Painter painter, engine::FilterMode filter,
                                    std::string name) {
  if (width <= 0 || height <= 0 || !painter) return nullptr;
  auto& waiting = Lazy().waiting;
  // Pictures dropped before anything drew them leave their painters behind.
  std::erase_if(waiting, [](const auto& entry) { return entry.second.texture.expired(); });
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  engine::TextureHandle texture =
      engine::Texture::Create(width, height, std::vector<std::uint32_t>(count), filter, std::move(name));
  if (!texture) return nullptr;
  // Blank until painted, and holding no pixels for it: most portraits of a race are never shown.
  texture->SetRepaint([count] { return std::vector<std::uint32_t>(count); });
  // Safe to drop only after SetRepaint, which can supply the blank pixels again.
  texture->DropPixels();
  waiting.emplace(texture->id(), Pending{texture, std::move(painter)});
  return texture;
}

// While a picture with this key is alive, the size, painter and filter given here are ignored: the
// first caller's stand. A failed Make returns null, which Shelve passes over, so the next call
// tries again.
engine::TextureHandle LazyArt::Kept(const std::string& key, int width, int height, Painter painter,
                                    engine::FilterMode filter) {
  engine::TextureHandle texture = Find(key);
  if (!texture) {
    texture = Make(width, height, std::move(painter), filter, key);
    Shelve(key, texture);
  }
  return texture;
}

engine::TextureHandle LazyArt::Find(const std::string& key) {
  auto& shelf = Lazy().shelf;
  auto it = shelf.find(key);
  return it != shelf.end() ? it->second.lock() : nullptr;
}

void LazyArt::Shelve(const std::string& key, const engine::TextureHandle& texture) {
  if (!texture) return;
  auto& state = Lazy();
  // Without scene loads (tools, tests) nothing else forgets the names of pictures long gone.
  if (state.shelf.size() >= 512) ForgetExpired(state);
  state.shelf[key] = texture;
  state.keys[texture->id()] = key;
}

void LazyArt::Retire(const engine::TextureHandle& texture) {
  auto& state = Lazy();
  if (!texture || !state.keys.contains(texture->id())) return;
  // Handed back again (a later scene used it too): kept from now on.
  DropRetired(state, [&](const Retired& r) { return r.texture == texture; });
  // Goes to the back with the current count. Its earlier entry was removed above, so its bytes are
  // not counted twice.
  state.retired.push_back({texture, state.builds});
  state.retiredBytes += Bytes(*texture);
  // Drops the oldest first. A picture larger than the whole limit goes too, and the loop then ends
  // because an empty queue counts zero bytes.
  while (state.retiredBytes > kRetiredBytes) {
    state.retiredBytes -= Bytes(*state.retired.front().texture);
    state.retired.pop_front();
  }
}

void LazyArt::SceneBuilt() {
  auto& state = Lazy();
  ++state.builds;
  // Retired before the scene just built was even started: the scene in between never asked for them.
  DropRetired(state, [&](const Retired& r) { return r.builds + 1 < state.builds; });
  // Comes last, because dropping a retired picture may end its life and leave its name expired.
  ForgetExpired(state);
}

std::size_t LazyArt::retiredCount() { return Lazy().retired.size(); }

void LazyArt::Ensure(const engine::Texture* texture) {
  auto& state = Lazy();
  if (!texture || state.waiting.empty()) return;
  auto it = state.waiting.find(texture->id());
  if (it == state.waiting.end()) return;
  // The painter is taken out and its entry erased before it runs: a painter that calls Make itself
  // changes this map, which could invalidate the iterator.
  const Painter painter = std::move(it->second.painter);
  state.waiting.erase(it);
  engine::Pixmap picture = painter();
  ++state.paints;
  // The entry is already gone, so a picture of the wrong size is reported once and not tried
  // again; the texture stays blank.
  if (picture.width() != texture->width() || picture.height() != texture->height()) {
    engine::Log::Error("Picture {:?} was painted {}x{} for a {}x{} texture", texture->name(), picture.width(),
                       picture.height(), texture->width(), texture->height());
    return;
  }
  texture->SetPixels(std::move(picture.pixels()));
  // Replaces the blank repaint from Make; otherwise pixels dropped later would come back empty.
  texture->SetRepaint(Repaint(painter));
}

engine::Texture::Repaint LazyArt::Repaint(Painter painter) {
  return [painter = std::move(painter)] {
    engine::Pixmap picture = painter();
    return std::move(picture.pixels());
  };
}

bool LazyArt::Waiting(const engine::Texture* texture) { return texture && Lazy().waiting.contains(texture->id()); }

std::uint64_t LazyArt::paints() { return Lazy().paints; }

}  // namespace game
