// The user log as qnrtool reads it back.
#include "app/cli/LogCommands.h"
#include "Target.h"

QNR_FUZZ_TARGET(user_log) {
    qnr::app::ParseUserLog(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
