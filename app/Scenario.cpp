/*
 * Turns scenario text into checked lines and supplies the verbs for widgets, orientation, store
 * and scene loading. parseScenario reads the text line by line, lets splitWords cut out the words
 * and checks the frame order; it leaves verb names unchecked, so a misspelt verb still parses.
 * ScenarioVerbs maps a word to its function. The functions keep no state of their own: they act on
 * the engine passed in and report failure through the returned text.
 */
#include "Scenario.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "eng/Engine.h"
#include "eng/Widgets.h"

namespace app {

// A quote opens a quoted word only at the word's start: 12 click "Play Button" gives three words,
// while a"b c" gives a"b and c". There is no escape for a quote inside quotes, and "" gives an
// empty word. On false, words holds what came before the open quote.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        // Treating '\r' as a blank lets files with CRLF line ends parse the same way.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w += line[i++];
        }
        words.push_back(w);
    }
    return true;
}

std::vector<ScenarioLine> parseScenario(const std::string& text, const std::string& file) {
    std::vector<ScenarioLine> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    long lastFrame = 0;  // lines run in file order: frames may only grow until the next wait
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        // A '#' outside quotes starts a comment.
        bool quoted = false;
        // In 5 click "A#1" # note, the first '#' is kept and the text is cut at the second.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
        std::vector<std::string> w;
        auto fail = [&](const std::string& m) {
            throw std::runtime_error(file + ":" + std::to_string(lineNo) + ": " + m);
        };
        if (!splitWords(line, w)) fail("unterminated quote");
        // Blank and comment-only lines are dropped, but they were counted above, so line numbers
        // in messages match the file.
        if (w.empty()) continue;
        ScenarioLine l;
        l.lineNo = lineNo;
        l.text = raw;
        if (w[0] == "wait") {
            if (w.size() != 3 || w[1] != "scene") fail("expected: wait scene \"NAME\"");
            l.isWait = true;
            l.waitScene = w[2];
            // Frame numbers start over after a wait, so frame 0 may follow frame 40 once a wait
            // stands between them.
            lastFrame = 0;
        } else {
            const std::string& word = w[0];
            // Nine digits fit even a 32-bit long, so stol below can't overflow; allowing digits
            // only also rules out signs. The word can be empty when the line starts with "".
            if (word.empty() || word.size() > 9 ||
                word.find_first_not_of("0123456789") != std::string::npos)
                fail("a line starts with a frame number (0 to 999999999) or \"wait\"");
            long n = std::stol(word);
            // Equal numbers pass, so several actions may share a frame.
            if (n < lastFrame)
                fail("frame " + word + " comes before frame " + std::to_string(lastFrame) +
                     " of an earlier line");
            lastFrame = n;
            if (w.size() < 2) fail("a frame number needs a verb after it");
            l.frame = n;
            l.verb = w[1];
            // The size check above guarantees two words, so begin() + 2 is at most end() and a
            // verb without arguments gets an empty list.
            l.args.assign(w.begin() + 2, w.end());
        }
        out.push_back(std::move(l));
    }
    return out;
}

// Returns null for an unknown verb. The pointer leads into the map and stays valid when other
// verbs are added; adding the same word again replaces the function it points to.
const ScenarioVerb* ScenarioVerbs::find(const std::string& verb) const {
    auto it = verbs_.find(verb);
    return it == verbs_.end() ? nullptr : &it->second;
}

namespace {
std::string clickVerb(eng::Engine& e, const std::vector<std::string>& a) {
    if (a.size() != 1) return "click takes one object name";
    eng::SceneObject* o = e.find(a[0]);
    if (!o) return "no active object \"" + a[0] + "\"";
    // The button is tried first, so on an object that has both, the toggle is left alone. A click
    // that returns false is reported as a failure of the line.
    if (auto* b = o->get<eng::Button>()) {
        if (!b->click()) return "the button on \"" + a[0] + "\" cannot be pressed now";
        return "";
    }
    if (auto* t = o->get<eng::Toggle>()) {
        if (!t->click()) return "the toggle on \"" + a[0] + "\" cannot be used now";
        return "";
    }
    return "\"" + a[0] + "\" has no button or toggle";
}

std::string setVerb(eng::Engine& e, const std::vector<std::string>& a) {
    if (a.size() != 2) return "set takes an object name and a value";
    eng::SceneObject* o = e.find(a[0]);
    if (!o) return "no active object \"" + a[0] + "\"";
    // The slider is tried before the toggle, and the kind of widget found decides how the value is
    // read.
    if (auto* s = o->get<eng::Slider>()) {
        char* end = nullptr;
        float v = std::strtof(a[1].c_str(), &end);
        if (a[1].empty() || *end != '\0') return "a slider takes a number, not \"" + a[1] + "\"";
        s->setValue(v);
        return "";
    }
    if (auto* t = o->get<eng::Toggle>()) {
        if (a[1] != "true" && a[1] != "false") return "a toggle takes true or false";
        t->setOn(a[1] == "true");
        return "";
    }
    return "\"" + a[0] + "\" has no slider or toggle";
}
// A phone turned in the hand: landscape and portrait swap the screen's width and height.
std::string orientationVerb(eng::Engine& e, const std::vector<std::string>& a) {
    using O = eng::ScreenOrientation;
    static const std::pair<const char*, O> names[] = {
        {"portrait", O::Portrait},
        {"portrait-upside-down", O::PortraitUpsideDown},
        {"landscape-left", O::LandscapeLeft},
        {"landscape-right", O::LandscapeRight}};
    // A wrong argument count skips the search and ends in the same message as an unknown name.
    if (a.size() == 1)
        for (auto& [name, o] : names)
            if (a[0] == name) {
                e.setOrientation(o);
                return "";
            }
    return "orientation takes portrait, portrait-upside-down, landscape-left or landscape-right";
}

// Writes a key as the game's code would; the engine saves it by its own rules.
std::string storeVerb(eng::Engine& e, const std::vector<std::string>& a) {
    if (a.size() != 3) return "store takes a key, int|float|string and a value";
    const std::string& key = a[0];
    const std::string& v = a[2];
    char* end = nullptr;
    if (a[1] == "int") {
        errno = 0;
        long n = std::strtol(v.c_str(), &end, 10);
        // Where long has 64 bits, strtol accepts 3000000000 without an error, so the 32-bit bounds
        // are tested before the cast to int.
        if (v.empty() || *end || errno || n < INT32_MIN || n > INT32_MAX)
            return "not a 32-bit whole number: \"" + v + "\"";
        e.store().setInt(key, static_cast<int>(n));
    } else if (a[1] == "float") {
        float f = std::strtof(v.c_str(), &end);
        if (v.empty() || *end) return "not a number: \"" + v + "\"";
        e.store().setFloat(key, f);
    } else if (a[1] == "string") {
        e.store().setString(key, v);
    } else {
        return "store takes int, float or string, not \"" + a[1] + "\"";
    }
    return "";
}

// Loads a scene at once, as a loader button does.
std::string loadVerb(eng::Engine& e, const std::vector<std::string>& a) {
    if (a.size() != 1) return "load takes one scene name";
    if (!e.loadScene(a[0])) return "no scene \"" + a[0] + "\" in the build list";
    return "";
}
}  // namespace

// GameSetup::addVerbs calls this before adding the ad and level verbs; a later verb with the same
// word would replace the one set here.
void addCoreVerbs(ScenarioVerbs& verbs) {
    verbs.add("click", clickVerb);
    verbs.add("set", setVerb);
    verbs.add("orientation", orientationVerb);
    verbs.add("store", storeVerb);
    verbs.add("load", loadVerb);
}

}  // namespace app
