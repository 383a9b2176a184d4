// Template data: the text is a template file, loaded, placed by a scene and cloned by hand.
#include <cstddef>
#include <cstdint>

#include "engine/engine.hpp"
#include "fuzz_env.hpp"

namespace {
// Two placements, one of them changing the clone, so both the plain and the modified paths run.
constexpr const char* kHostScene = R"({"objects":[
  {"template":"fuzz/thing","name":"placed"},
  {"template":"fuzz/thing","name":"moved","transform":{"position":[1,2,0],"scale":2},
   "modify":[{"path":"child","active":false}]},
  {"name":"holder"}]})";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    engine::Engine e;
    FuzzEnv::prepare(e);
    e.templates().addTemplate("fuzz/thing", FuzzEnv::text(data, size));
    engine::GameObject* root = e.templates().load("fuzz/thing");
    if (!root) return 0;
    e.scenes().loadFromText("host", kHostScene);
    engine::GameObject* holder = e.find("holder");
    engine::GameObject* a = e.instantiate(root, holder ? &holder->transform() : nullptr);
    e.instantiate(root, engine::Vec3{3, 4, 0}, engine::Vec3{0, 0, 90});
    e.runFrames(3);
    if (a) e.destroy(a);
    e.frame(0.5);
    e.runFrames(2);
    return 0;
}
