/*
 * Fetches the wording around the optional support link through L10n, each text by its own key
 * together with an English text. Nothing is kept here, so every call asks L10n again.
 */
#include "SorvikCore/SupportCopy.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik::SupportCopy {

std::string title() {
    return L10n::string("support.title", "Support development");
}

std::string message() {
    return L10n::string("support.message",
                        "Sorvik is free and has no locked features. If it helped you understand or clean up "
                        "this computer, you can optionally support its development.");
}

std::string shortMessage() {
    return L10n::string("support.short", "Sorvik is free and has no locked features. If it helped you, you "
                                         "can optionally support development.");
}

std::string footnote() {
    return L10n::string("support.footnote",
                        "Opens in your browser. Support is optional and does not unlock anything.");
}

// Only supplies the wording; whether a link is configured has to be decided by the caller.
std::string notConfigured() {
    return L10n::string("support.notConfigured", "A support link has not been configured for this build.");
}

} // namespace sorvik::SupportCopy
