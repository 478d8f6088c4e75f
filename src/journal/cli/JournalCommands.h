#pragma once
#include "tool/Registry.h"

namespace qnr::journal {
// qnrtool journal show, qnrtool grade.
void RegisterJournalCommands(tool::Registry& registry);
}  // namespace qnr::journal
