// Virtual machines, container runtimes and emulator devices: large, and never rebuilt without loss.
#include "SorvikClassification/BuiltInRules.hpp"

namespace sorvik::BuiltInRules {

const std::vector<ClassificationRule>& virtualMachineRules() {
    // The initialisers must follow the field order of Definition, as the language demands. Fields
    // left out keep their defaults. A scope of subtree means that inside ~/.android/avd only
    // refinements of that rule can classify an item, and activeWithinDays of 2 means that a disk
    // changed a day and a half ago counts as recently active. A confidence of 0.95 becomes 95
    // percent on the matched folder and 90 percent on what inherits from it, because the engine
    // takes off 0.05 when it hands a verdict down.
    static const std::vector<ClassificationRule> rules{
        make({
            .id = "vm.docker-desktop",
            .priority = 950,
            .paths = {"~/Library/Containers/com.docker.docker/Data/vms"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::virtualMachines,
            .categoryPath = {"Virtual Machines & Containers", "Containers", "Docker Data"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.95,
            .action = RecommendedAction::keep,
            .origin = OriginHint::fixed("Docker Desktop"),
            .ownerBundleIdentifiers = {"com.docker.docker"},
            .evidence = {"Docker Desktop stores its Linux virtual machine disk here."},
            .explanation =
                "Docker Desktop's virtual disk. It holds your images, containers and volumes; use docker "
                "system prune or Docker Desktop's Troubleshoot menu instead of removing it.",
        }),
        make({
            .id = "vm.linux-runtimes",
            .priority = 900,
            .paths = {"~/.orbstack", "~/.colima", "~/.lima", "~/.docker/machine", "~/.minikube"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::virtualMachines,
            .categoryPath = {"Virtual Machines & Containers", "Containers", "Container Runtime Data"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .evidence = {"A container runtime's virtual machine data."},
            .explanation = "Virtual machine data of a container runtime ({origin}). Removing it deletes "
                           "containers, images and volumes; use the tool's own cleanup commands.",
        }),
        make({
            .id = "vm.bundles",
            .priority = 900,
            .paths = {"**/*.pvm", "**/*.vmwarevm", "**/*.utm", "**/*.vbox"},
            .category = FileCategory::virtualMachines,
            .categoryPath = {"Virtual Machines & Containers", "Virtual Machine"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::archive,
            .origin = OriginHint::nodeName(),
            .evidence = {"A virtual machine bundle (Parallels, VMware, UTM or VirtualBox)."},
            .explanation = "A complete virtual machine ({name}), including its operating system and files. "
                           "Archive it to external storage if you no longer use it.",
        }),
        make({
            .id = "vm.disk-images",
            .priority = 800,
            .kinds = KindFilter::file,
            .extensions = {"vmdk", "qcow2", "vdi", "vhd", "vhdx", "raw"},
            .minimumSize = 268435456,
            .category = FileCategory::virtualMachines,
            .categoryPath = {"Virtual Machines & Containers", "Virtual Disk"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.8,
            .action = RecommendedAction::archive,
            .origin = OriginHint::parentName(),
            .scope = RuleScope::item,
            .evidence = {"A large file with a virtual disk extension."},
            .explanation = "A virtual machine disk. It may contain an entire system and its files; archive "
                           "it rather than removing it.",
        }),
        make({
            .id = "vm.android-avd",
            .priority = 900,
            .paths = {"~/.android/avd"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::virtualMachines,
            .categoryPath = {"Virtual Machines & Containers", "Android Emulators"},
            .safety = SafetyLevel::reviewRequired,
            .confidence = 0.9,
            .action = RecommendedAction::review,
            .origin = OriginHint::fixed("Android Emulator"),
            .evidence = {"Location of Android Virtual Devices."},
            .explanation = "Android emulator devices, including apps and data installed while testing. "
                           "Delete unused devices from Android Studio's Device Manager.",
        }),
    };
    // The reference is to the static list, so it outlives the call, and later calls return the
    // same list.
    return rules;
}

} // namespace sorvik::BuiltInRules
