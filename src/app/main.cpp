/*
 * Parses the command line, then runs either the simulator or the game; a standard exception that
 * escapes from them is reported and becomes exit status 1.
 */
#include <exception>
#include <iostream>

#include "app/application.h"
#include "app/simulate.h"

int main(int argc, char** argv) {
    app::Options options;
    if (std::optional<int> status = app::parseOptions(argc, argv, options)) return *status;
    try {
        if (options.simulate) return app::simulate(*options.simulate, options.assetsDir);
        return app::run(options);
    } catch (const std::exception& e) {
        std::cerr << "sugar-tactics: internal fault: " << e.what() << "\n";
        return 1;
    }
}
