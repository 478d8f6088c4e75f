// Every reader's fuzz target lives in one program (fuzz_readers), which runs
// the one named by QNR_FUZZ_TARGET: one link and one compile of the targets
// instead of one each. A target file defines its entry with
//   QNR_FUZZ_TARGET(name) { ... data, size ... return 0; }
// where name is the file's own name, the folder its seeds and regressions use.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qnr::fuzz {

using TargetFn = int (*)(const std::uint8_t* data, std::size_t size);
bool RegisterTarget(const char* name, TargetFn fn);

}  // namespace qnr::fuzz

#define QNR_FUZZ_TARGET(name)                                                                  \
    static int QnrFuzzTarget_##name(const std::uint8_t* data, std::size_t size);              \
    [[maybe_unused]] static const bool qnrFuzzRegistered_##name =                             \
        ::qnr::fuzz::RegisterTarget(#name, &QnrFuzzTarget_##name);                            \
    static int QnrFuzzTarget_##name(const std::uint8_t* data, std::size_t size)
