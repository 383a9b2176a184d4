#include <CLI/CLI.hpp>

#include "engine/engine.hpp"

int main(int argc, char** argv) {
    CLI::App cli{"Bow and balloons"};
    bool headless = false;
    int frames = -1;
    std::string scene = "boot";
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_option("--frames", frames, "frames to run");
    cli.add_option("--scene", scene, "scene to start in");
    CLI11_PARSE(cli, argc, argv);
    engine::Engine e;
    if (!e.scenes().loadNow(scene)) return 2;
    e.runFrames(frames < 0 ? 60 : frames);
    return 0;
}
