#pragma once
#include <map>
#include <string>

namespace engine {

// Loaded assets of one kind by file, a service of the world (`world.service<AssetCache<V>>()`):
// what a world loaded is shared by its scenes and dropped with it.
template <class V>
class AssetCache {
  public:
    // Null when nothing is cached under the key.
    V* find(const std::string& key) {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    void put(const std::string& key, V value) { entries_[key] = std::move(value); }
    void erase(const std::string& key) { entries_.erase(key); }
    void clear() { entries_.clear(); }

  private:
    std::map<std::string, V> entries_;
};

}  // namespace engine
