// The targets' registry and libFuzzer's entry points for fuzz_readers: the
// target is chosen once, before the first input, from QNR_FUZZ_TARGET.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Target.h"

namespace qnr::fuzz {
namespace {

std::map<std::string, TargetFn>& Targets() {
    static std::map<std::string, TargetFn> targets;
    return targets;
}

TargetFn chosen = nullptr;

}  // namespace

bool RegisterTarget(const char* name, TargetFn fn) {
    Targets()[name] = fn;
    return true;
}

}  // namespace qnr::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace qnr::fuzz;
    const char* name = std::getenv("QNR_FUZZ_TARGET");
    const auto it = name ? Targets().find(name) : Targets().end();
    if (it == Targets().end()) {
        std::fprintf(stderr, "fuzz_readers: set QNR_FUZZ_TARGET to one of:");
        for (const auto& [n, fn] : Targets()) std::fprintf(stderr, " %s", n.c_str());
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    chosen = it->second;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return qnr::fuzz::chosen(data, size);
}
