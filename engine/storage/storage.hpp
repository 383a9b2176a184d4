#pragma once

namespace engine {

// Both stores at once: what the engine calls at quit, and what tests call between runs.
class Storage {
  public:
    // Writes anything still pending in the preference store and the save files; false when
    // something of this run was not saved, now or earlier.
    static bool flushAll();
    // Drops the in-memory state of both stores; the next access reads the files again.
    static void resetAll();
};

}  // namespace engine
