#include "HeadlessRunner.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Autoplay.h"
#include "GameSetup.h"
#include "Scenario.h"
#include "StateDump.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"

namespace app {

eng::EngineConfig engineConfig(const Options& o) {
    eng::EngineConfig cfg;
    cfg.storePath = o.storePath.empty() ? eng::PreferenceStore::defaultPath() : o.storePath;
    if (!o.settingsPath.empty()) {
        cfg.settingsPath = o.settingsPath;
    } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        cfg.settingsPath = std::string(xdg) + "/tarnvale/settings.json";
    } else {
        const char* home = std::getenv("HOME");
        cfg.settingsPath =
            std::string(home && *home ? home : ".") + "/.config/tarnvale/settings.json";
    }
    cfg.seed = o.seed;
    return cfg;
}

namespace {
// A run with no scenario and no --frames stops here.
constexpr long kDefaultFrames = 600;
// A `wait scene` that sees no such scene for this many frames fails.
constexpr long kWaitLimit = 100000;
// A bot run that neither clears its levels nor fails stops after an hour of frames at 60 Hz.
constexpr long kAutoplayFrameCap = 216000;

struct Failure {
    int code;
    std::string message;
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{2, path + ": cannot be read"};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int run(const Options& o) {
    std::vector<ScenarioLine> lines;
    if (!o.scenarioPath.empty()) {
        try {
            lines = parseScenario(readText(o.scenarioPath), o.scenarioPath);
        } catch (const std::runtime_error& e) {
            throw Failure{2, e.what()};
        }
    }

    eng::HeadlessDevice device(o.dt);
    eng::EngineConfig cfg = engineConfig(o);
    std::unique_ptr<eng::Engine> enginePtr;
    try {
        enginePtr = std::make_unique<eng::Engine>(cfg, device);
    } catch (const std::runtime_error& e) {
        throw Failure{2, e.what()};
    }
    eng::Engine& engine = *enginePtr;
    if (!o.logPath.empty() && !engine.log().openFile(o.logPath))
        throw Failure{2, o.logPath + ": cannot be written"};

    GameSetup setup(engine);
    ScenarioVerbs verbs;
    setup.addVerbs(verbs);
    StateDump dump;
    setup.addDumpSections(dump);

    for (auto& [name, value] : o.statics) {
        std::string err = eng::statics().set(name, value);
        if (!err.empty()) throw Failure{2, "--static: " + err};
    }
    try {
        engine.loadFirstScene(o.startScene);
    } catch (const eng::LoadError& e) {
        throw Failure{2, std::string("cannot start: ") + e.what()};
    }

    auto lineFailure = [&](const ScenarioLine& l, const std::string& m) {
        return Failure{
            3, o.scenarioPath + ":" + std::to_string(l.lineNo) + ": " + m + " (" + l.text + ")"};
    };

    long frame = 0;          // frames run so far
    long sceneStart = 0;     // the frame index at which the running scene had its first frame
    long base = 0;           // scenario frame numbers count from here
    long waitingSince = -1;  // frame at which the current wait began
    uint64_t sceneLoads = engine.sceneLoadCount();
    size_t next = 0;
    std::vector<eng::Key> releaseNext;
    std::unique_ptr<Autoplay> bot;
    if (o.autoplayLevels) bot = std::make_unique<Autoplay>(engine, *o.autoplayLevels);
    const long limit = o.frames ? *o.frames
                       : bot    ? kAutoplayFrameCap
                                : (lines.empty() ? kDefaultFrames : -1);

    while (limit < 0 || frame < limit) {
        if (engine.sceneLoadCount() != sceneLoads) {
            sceneLoads = engine.sceneLoadCount();
            sceneStart = frame;
        }
        for (eng::Key k : releaseNext)
            engine.input().setKey(k, false);
        releaseNext.clear();

        std::vector<std::string> dumpsAfter;
        while (next < lines.size()) {
            const ScenarioLine& l = lines[next];
            if (l.isWait) {
                if (engine.sceneName() != l.waitScene) {
                    if (waitingSince < 0) waitingSince = frame;
                    if (frame - waitingSince > kWaitLimit)
                        throw lineFailure(l, "the scene never came");
                    break;
                }
                waitingSince = -1;
                base = sceneStart;
                ++next;
                continue;
            }
            if (l.frame > frame - base) break;
            if (l.verb == "dump") {
                if (l.args.size() != 1) throw lineFailure(l, "dump takes a file name or -");
                dumpsAfter.push_back(l.args[0]);
            } else if (l.verb == "key") {
                std::optional<eng::Key> k =
                    l.args.size() == 2 ? eng::keyFromName(l.args[0]) : std::nullopt;
                if (!k) throw lineFailure(l, "key takes a key name and down, up or press");
                if (l.args[1] == "down") {
                    engine.input().setKey(*k, true);
                } else if (l.args[1] == "up") {
                    engine.input().setKey(*k, false);
                } else if (l.args[1] == "press") {
                    engine.input().setKey(*k, true);
                    releaseNext.push_back(*k);
                } else {
                    throw lineFailure(l, "key takes down, up or press");
                }
            } else if (const ScenarioVerb* v = verbs.find(l.verb)) {
                std::string err = (*v)(engine, l.args);
                if (!err.empty()) throw lineFailure(l, err);
            } else {
                throw lineFailure(l, "no such verb \"" + l.verb + "\"");
            }
            ++next;
        }

        if (bot) bot->beforeFrame();
        bool more = engine.runFrame();
        ++frame;
        if (bot) bot->afterFrame();
        for (auto& target : dumpsAfter)
            if (!dump.write(engine, target)) throw Failure{2, target + ": cannot be written"};
        if (!more) break;  // the game quit
        if (bot && bot->finished() && next >= lines.size()) break;
        if (!bot && limit < 0 && next >= lines.size()) break;
    }
    engine.flushStore();
    if (!o.dumpPath.empty() && !dump.write(engine, o.dumpPath))
        throw Failure{2, o.dumpPath + ": cannot be written"};
    if (bot) std::cout << bot->summaryLine() << '\n' << std::flush;
    return 0;
}
}  // namespace

int runHeadless(const Options& options) {
    try {
        return run(options);
    } catch (const Failure& f) {
        std::cerr << "tarnvale: " << f.message << '\n';
        return f.code;
    }
}

}  // namespace app
