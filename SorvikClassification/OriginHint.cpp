/*
 * Hashes a hint by its kind, then by the one field that kind uses. The factories leave the other
 * field at its default, so equal hints hash alike.
 */
#include "SorvikClassification/OriginHint.hpp"

#include "SorvikCore/HashCombine.hpp"

std::size_t std::hash<sorvik::OriginHint>::operator()(const sorvik::OriginHint& hint) const noexcept {
    using Kind = sorvik::OriginHint::Kind;
    std::size_t seed = 0;
    sorvik::hashCombine(seed, static_cast<int>(hint.kind()));
    if (hint.kind() == Kind::fixed)
        sorvik::hashCombine(seed, hint.text());
    else if (hint.kind() == Kind::componentAfterAnchor)
        sorvik::hashCombine(seed, hint.component());
    return seed;
}
