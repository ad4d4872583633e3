#pragma once
// A headless scenario: one action per line, '#' starts a comment.
//   wait scene "NAME"        later frame numbers count from that scene's first frame (0-based)
//   N click "OBJECT"         press the button or flip the toggle on that active object
//   N set "OBJECT" VALUE     a slider's value or a toggle's state (true/false)
//   N key NAME down|up|press press: down for one frame, then up
//   N dump FILE|-            the state dump, at the end of frame N
//   N orientation portrait|portrait-upside-down|landscape-left|landscape-right
//   N store KEY int|float|string VALUE   write a store key as the game would
//   N load "SCENE"          load a scene at once, as a loader button does
// More verbs (aim, fire, move, damage, ads) come from ScenarioVerbs.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

struct ScenarioLine {
    int lineNo = 0;
    std::string text;
    bool isWait = false;
    std::string waitScene;
    long frame = 0;
    std::string verb;
    std::vector<std::string> args;
};

// Splits a line into words; "double quoted" words may hold spaces. Returns false on an
// unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words);

// Parses a scenario; throws std::runtime_error "FILE:LINE: message" on a malformed line.
std::vector<ScenarioLine> parseScenario(const std::string& text, const std::string& file);

// A verb acts on the engine with its arguments; it returns "" or what went wrong.
using ScenarioVerb = std::function<std::string(eng::Engine&, const std::vector<std::string>&)>;

class ScenarioVerbs {
public:
    void add(const std::string& verb, ScenarioVerb fn) { verbs_[verb] = std::move(fn); }
    const ScenarioVerb* find(const std::string& verb) const;

private:
    std::map<std::string, ScenarioVerb> verbs_;
};

// The verbs every run has: click, set, orientation, store, load (key and dump are the
// runner's own).
void addCoreVerbs(ScenarioVerbs& verbs);

}  // namespace app
