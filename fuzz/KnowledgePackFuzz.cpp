// A knowledge pack file, signed or bare: any bytes are refused with a KnowledgePackError or read;
// an envelope read is written and read back unchanged, and so is a pack once written, a signature
// that does not verify is refused, and a pack read can be validated and built into a knowledge base.
#include "SorvikKnowledge/KnowledgeBase.hpp"
#include "SorvikKnowledge/KnowledgePack.hpp"
#include "SorvikKnowledge/KnowledgePackEnvelope.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikKnowledge/KnowledgePackValidator.hpp"
#include "fuzz/FuzzTarget.hpp"

namespace {

using namespace sorvik;

const Date now = Date::fromUnixSeconds(1738310400);

void readPack(std::string_view bytes) {
    KnowledgePack pack;
    try {
        pack = KnowledgePack::decoded(bytes);
    } catch (const KnowledgePackError&) {
        return;
    }
    // Writing drops fractions of seconds and clamps dates to four-digit years; after that, a pack
    // written is read back unchanged.
    const auto written = KnowledgePack::decoded(pack.encoded());
    fuzz::require(KnowledgePack::decoded(written.encoded()) == written,
                  "a pack written is read back unchanged");
    auto issues = KnowledgePackValidator::validate(pack, now);
    const KnowledgeBase base(std::move(pack), KnowledgePackOrigin::installed, std::move(issues));
    const std::vector<std::string> components{"users", "ann", "library", "caches", "com.example"};
    base.matches(components, 3, "/Users/ann/Library/Caches/com.example");
    base.descriptor();
}

void readEnvelope(std::string_view bytes) {
    KnowledgePackEnvelope envelope;
    try {
        envelope = KnowledgePackEnvelope::decoded(bytes);
    } catch (const KnowledgePackError&) {
        return;
    }
    fuzz::require(KnowledgePackEnvelope::decoded(envelope.encoded()) == envelope,
                  "an envelope read is written and read back");
    // A key under the envelope's own name, which did not sign it.
    const auto trust =
        KnowledgeTrustPolicy::withTrustedKeys({{envelope.keyIdentifier, std::string(32, 'k')}});
    try {
        envelope.verifiedPayload(trust);
        fuzz::fail("a signature by another key verifies");
    } catch (const KnowledgePackError&) {
    }
    readPack(envelope.payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::text(data, size);
    readEnvelope(bytes);
    readPack(bytes);
    return 0;
}
