#pragma once
namespace qnr::tool { class Registry; }

namespace qnr::help {
// qnrtool commands of the help subsystem ("help check").
void RegisterCommands(tool::Registry& registry);
}  // namespace qnr::help
