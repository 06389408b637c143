// racer: command line entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "racer: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::helpText().c_str(), stdout);
        return 0;
    }
    if (o.log && !platform::Log::addFileSink(*o.log)) return 2;

    platform::World world;
    if (o.frames) {
        world.runFrames(*o.frames);
        std::printf("frames: %d game_time: %.3f\n", *o.frames, world.time().time);
        return 0;
    }
    std::printf("racer: the window is not built yet; running the headless game loop (Ctrl-C to stop)\n");
    for (;;) world.runFrames(60);
}
