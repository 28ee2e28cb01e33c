/*
 * Works out whether an application may be removed and gathers what would go with it. The refusals
 * that end the work come first, then the locator finds the leftovers, and each is either set aside
 * as protected or classified; the application itself is measured last. Classification describes an
 * item to the rule engine and, when a refiner is present, merges its opinion with the engine's
 * verdict.
 */
#include "SorvikUninstall/UninstallAssessor.hpp"

#include "SorvikClassification/SafetyGuard.hpp"
#include "SorvikCore/PathUtilities.hpp"

namespace sorvik {

// The default locator reads the home folder from `classifier_`, not from the parameter, which has
// been moved from by then. This needs `classifier_` to stay declared before `locator_` in the
// class.
UninstallAssessor::UninstallAssessor(ClassificationEngine classifier, std::optional<LeftoverLocator> locator,
                                     std::shared_ptr<const ApplicationInventory> inventory,
                                     std::shared_ptr<const ClassificationRefiner> refiner)
    : classifier_(std::move(classifier)),
      locator_(locator
                   ? std::move(*locator)
                   : LeftoverLocator(classifier_.homeDirectory(), LeftoverLocator::defaultMeasurementLimit)),
      inventory_(std::move(inventory)), refiner_(std::move(refiner)) {}

// The policy can return a verdict that does not protect the path; that is dropped, so callers can
// treat any value as protected.
std::optional<ProtectionVerdict> UninstallAssessor::protection(const std::string& path) const {
    auto verdict = classifier_.policy().evaluate(PathUtilities::normalize(path));
    return verdict && verdict->isProtected() ? verdict : std::nullopt;
}

UninstallAssessment UninstallAssessor::assess(const InstalledApplication& application, Date now) const {
    UninstallAssessment assessment{.application = application,
                                   .refusal = std::nullopt,
                                   .bundle = std::nullopt,
                                   .leftovers = {},
                                   .excluded = {}};
    if (application.isSystemApplication()) {
        assessment.refusal = UninstallRefusal::system();
        return assessment;
    }
    if (const auto verdict = protection(application.url)) {
        assessment.refusal = UninstallRefusal::protectedLocation(verdict->explanation);
        return assessment;
    }
    // There is no return here, unlike above: the refusal blocks proceeding, yet the items are
    // still collected. Without an inventory the application is not checked for running.
    if (inventory_ && inventory_->isRunning(application.bundleIdentifier))
        assessment.refusal = UninstallRefusal::running(application.name);

    for (auto& leftover : locator_.locate(application)) {
        if (const auto verdict = protection(leftover.url)) {
            assessment.excluded.push_back({std::move(leftover), verdict->explanation});
            continue;
        }
        // Classified in a statement of its own because the next line moves the leftover away.
        auto classification = classify(leftover, application, now);
        assessment.leftovers.push_back({std::move(leftover), std::move(classification)});
    }
    // If the application's own path cannot be read, `bundle` stays empty, and the assessment can
    // still proceed on leftovers alone.
    if (auto bundle = locator_.measure(application.url, LeftoverKind::applicationBundle,
                                       LeftoverMatch::applicationBundle)) {
        auto classification = classify(*bundle, application, now);
        assessment.bundle = UninstallItem{std::move(*bundle), std::move(classification)};
    }
    return assessment;
}

ClassificationResult UninstallAssessor::classify(const LeftoverItem& item,
                                                 const InstalledApplication& application, Date now) const {
    const bool bundle = item.kind == LeftoverKind::applicationBundle;
    // Being a file outranks being the application: a desktop entry gets the file kind, an
    // application folder the package kind, other folders the directory kind.
    const auto kind = !item.isDirectory ? NodeKind::file : bundle ? NodeKind::package : NodeKind::directory;
    NodeFlags flags;
    if (item.isDirectory)
        flags.insert(NodeFlags::directory);
    if (bundle)
        flags.insert(NodeFlags::package);
    ClassificationContext context(classifier_.location(item.url), std::nullopt, kind, flags,
                                  item.logicalBytes, item.allocatedBytes, item.modifiedAt,
                                  item.newestModifiedAt);
    context.fileCount = item.itemCount;
    context.bundleIdentifier = application.bundleIdentifier;
    auto verdict = classifier_.classify(context, std::nullopt, inventory_.get(), now);
    // Without a refiner the engine's verdict stands. Otherwise the refined verdict is not returned
    // directly but merged with the original through SafetyGuard.
    if (!refiner_)
        return verdict;
    const auto refined = refiner_->refine(verdict, context, inventory_.get(), now);
    return SafetyGuard::merge(verdict, refined, false);
}

} // namespace sorvik
