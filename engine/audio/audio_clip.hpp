#pragma once
#include <memory>
#include <string>

namespace engine {

class World;

// A sound asset: its name, its file and its real length. "sound\\click", "sound/click" and
// "sound/click.wav" all name content/sound/click.wav (or .ogg).
class AudioClip {
  public:
    AudioClip(std::string name, float length, std::string file = "");

    // Null (and a log line) when no such file exists or it cannot be read. Cached by the world
    // while the file stays as it was.
    static std::shared_ptr<AudioClip> load(World& world, const std::string& path);
    // A clip with no file behind it: keeps time but makes no sound.
    static std::shared_ptr<AudioClip> make(const std::string& name, float length);
    // Forgets the world's loaded clips, so files written since are read again.
    static void clearCache(World& world);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    const std::string& file() const { return file_; }

  private:
    std::string name_;
    float length_;
    std::string file_;
};

}  // namespace engine
