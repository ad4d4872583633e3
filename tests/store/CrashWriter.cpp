// Test helper: saves a rising counter under "a" and "b" in the store named on the command
// line until it is killed. After each completed save it reports the counter on stdout, so the
// test knows which save must survive the kill.
#include <unistd.h>

#include <string>

#include "eng/PreferenceStore.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    eng::PreferenceStore store(argv[1]);
    for (int i = store.getInt("a") + 1;; ++i) {
        store.setInt("a", i);
        store.setInt("b", i);
        if (!store.save()) return 1;
        std::string line = std::to_string(i) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
    }
}
