// Runs work in a child process and kills it as it enters one of its steps on disk, as a crash or a
// kill at that moment would leave things. Each call that renames, links, removes or syncs a file or
// folder is a step, counted in the order the child's threads make them; a test that runs the work
// for step 1, 2, … until it finishes cuts it off after each of its steps.
#pragma once

#include <functional>

namespace sorvik::killedAtStep {

enum class Ending {
    killed,   // at the step's entry, before the call had any effect
    finished, // before reaching the step, exiting with status 0
    failed,   // before reaching the step, any other way
    cannotTrace,
};

// `step` counts from 1. The work runs until it returns, then the child exits at once: no destructor
// of the process runs, as none would after a kill.
Ending run(const std::function<void()>& work, int step);

} // namespace sorvik::killedAtStep
