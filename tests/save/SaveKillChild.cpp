// Saves a rising counter in a loop and reports each completed save on stdout, until it is killed.
// Usage: save_kill_child DATA_FOLDER
#include <unistd.h>

#include <cstdio>
#include <string>

#include "save/DataEntry.h"
#include "save/SaveEnvironment.h"
#include "save/SaveUtils.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    kel::SaveEnvironment environment;
    environment.dataFolder = argv[1];
    environment.applicationVersion = "kill-test";
    kel::SaveEnvironment::Set(environment);

    const kel::DataEntry<int> counter("counter", 0);
    // Padding makes each write long enough to be cut in the middle.
    kel::DataEntry<std::string>("padding", "").V(std::string(64 * 1024, 'p'));
    for (int value = counter.V() + 1;; ++value) {
        counter.V(value);
        kel::SaveUtils::SaveAll();
        const std::string line = std::to_string(value) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
}
