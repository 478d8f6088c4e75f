// The user log as qnrtool reads it back.
#include "app/cli/LogCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qnr::app::ParseUserLog(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
