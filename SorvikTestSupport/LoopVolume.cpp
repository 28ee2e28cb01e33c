/*
 * Makes and loop-mounts a file system image for the object's lifetime; a lack of root rights, a
 * failed mkfs or a refused mount ends the constructor early with the reason in `unavailable`.
 */
#include "SorvikTestSupport/LoopVolume.hpp"

#include "SorvikTestSupport/ExternalTool.hpp"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sorvik {

LoopVolume::LoopVolume(const FixtureBuilder& fixture, const std::string& name, std::vector<std::string> mkfs,
                       std::uintmax_t size)
    : mountPoint_(fixture.path(name)) {
    if (::geteuid() != 0) {
        unavailable = "mounting a file system image needs root";
        return;
    }
    const auto image = fixture.path(name + ".img");
    std::filesystem::create_directory(mountPoint_);
    std::ofstream(image).close();
    std::filesystem::resize_file(image, size);
    // The name is copied before push_back, which may move the strings; mkfs must not be empty.
    const auto program = mkfs.front();
    mkfs.push_back(image);
    if (const auto made = externalTool::run(mkfs); !made.succeeded()) {
        unavailable = program + " could not make the image: " + made.output;
        return;
    }
    if (const auto mount = externalTool::run({"mount", "-o", "loop", image, mountPoint_});
        !mount.succeeded()) {
        unavailable = "the image could not be loop-mounted here: " + mount.output;
        return;
    }
    // Set last, so that the destructor unmounts only what was mounted.
    mounted_ = true;
}

LoopVolume::~LoopVolume() {
    // A busy mount makes umount fail; -l detaches it at once and finishes when nothing uses it.
    if (mounted_ && !externalTool::run({"umount", mountPoint_}).succeeded())
        externalTool::run({"umount", "-l", mountPoint_});
}

} // namespace sorvik
