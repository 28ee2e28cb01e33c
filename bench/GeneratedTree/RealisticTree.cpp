/*
 * Makes the tree once and marks it complete with a separate file beside it. The marker is created
 * only after the generator succeeds, so a run cut short leaves none, and the next call removes the
 * partial tree and starts anew. Both names carry the entry count and the seed, so changing either
 * gives another tree.
 */
#include "GeneratedTree/RealisticTree.hpp"

#include "SorvikCore/UniqueFd.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace sorvik::bench {

namespace fs = std::filesystem;

namespace {

// With 1,000,000 entries and seed 7 the name is SorvikRealisticHome-1000000-7.
std::string treeName() {
    return "SorvikRealisticHome-" + std::to_string(realisticEntries) + "-" + std::to_string(realisticSeed);
}

fs::path completeMarker() {
    return fs::temp_directory_path() / (treeName() + ".complete");
}

std::string generator() {
    // A variable set to an empty string counts as unset.
    if (const char* named = std::getenv("SORVIK_TREE_GENERATOR"); named && *named)
        return named;
    return SORVIK_TREE_GENERATOR;
}

// Runs the generator without a shell and waits for it; true when it succeeded.
bool generate(const std::string& script, const fs::path& root) {
    std::vector<std::string> arguments{"python3",
                                       script,
                                       root.string(),
                                       "--entries",
                                       std::to_string(realisticEntries),
                                       "--seed",
                                       std::to_string(realisticSeed)};
    std::vector<char*> argv;
    // The pointers lead into the strings, so arguments must stay unchanged until the spawn; the
    // null pointer ends the list.
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; any other error counts as failure.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    // A child ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

fs::path realisticTreeRoot() {
    return fs::temp_directory_path() / treeName();
}

void prepareRealisticTree() {
    if (fs::exists(completeMarker()))
        return;
    const auto script = generator();
    if (!fs::is_regular_file(script))
        throw std::runtime_error("the tree generator " + script +
                                 " is missing; SORVIK_TREE_GENERATOR can name it");
    std::cerr << "Generating the realistic home in " << realisticTreeRoot() << "…\n";
    fs::remove_all(realisticTreeRoot());
    if (!generate(script, realisticTreeRoot()))
        throw std::runtime_error("the tree generator " + script + " failed");
    UniqueFd(::open(completeMarker().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

} // namespace sorvik::bench
