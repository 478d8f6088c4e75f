#pragma once
namespace qnr::tool { class Registry; }

namespace qnr::reference {
// qnrtool cluster: the cluster list, or one cluster's star list.
void RegisterClusterCommand(tool::Registry& registry);
}  // namespace qnr::reference
