#pragma once
// Runs a qnrtool command line in a test: its exit code, its output and its
// error text.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "tool/Registry.h"

namespace qnr::test {

struct ToolRun {
    int code = 0;
    std::string out, err;
};

inline ToolRun RunTool(const tool::Registry& registry, const platform::Services& services,
                       const std::vector<std::string>& argv) {
    std::ostringstream out, err;
    tool::Context ctx{out, err, services};
    ToolRun run;
    run.code = registry.dispatch(argv, ctx);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The "key = value" lines of a command's output, by key.
inline std::map<std::string, std::string> ToolKeys(const std::string& out) {
    std::map<std::string, std::string> keys;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find(" = ");
        if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 3);
    }
    return keys;
}

}  // namespace qnr::test
