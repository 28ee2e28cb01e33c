#include "Sorvik/Controllers/UnreadParts.hpp"

namespace sorvik {

namespace {

bool unread(ScanState state) {
    return state == ScanState::inaccessible || state == ScanState::partial;
}

} // namespace

UnreadParts::UnreadParts(const ScanTree& tree) {
    tree.read([this](const ScanTreeReader& reader) {
        for (std::size_t raw = 0; raw < reader.nodeCount(); ++raw) {
            const NodeID id(static_cast<std::uint32_t>(raw));
            const auto state = reader.state(id);
            if (!unread(state) || reader.isRemoved(id))
                continue;
            // Ancestors already named keep their reason unless this one is unreadable and theirs
            // was only cut short; above a folder that keeps its reason, every ancestor does too.
            for (auto parent = reader.parent(id); parent; parent = reader.parent(*parent)) {
                const auto [found, added] = below_.try_emplace(*parent, Below{id, state});
                if (!added) {
                    if (state != ScanState::inaccessible || found->second.state == ScanState::inaccessible)
                        break;
                    found->second = Below{id, state};
                }
            }
        }
    });
}

std::optional<UnreadParts::Below> UnreadParts::below(NodeID id) const {
    const auto found = below_.find(id);
    return found == below_.end() ? std::nullopt : std::optional(found->second);
}

} // namespace sorvik
