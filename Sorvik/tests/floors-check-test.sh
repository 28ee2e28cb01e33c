#!/bin/sh
# Runs the floors check, `$1`, on small trees of one include each: it passes where a folder includes
# from its own floor or one below, and fails, naming the line, where it reaches up or sideways.
set -eu
check=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0

# Builds a tree where `$2` holds one include of `$3`, runs the check on it and expects `$1`: "passes"
# or "fails". A failure must name `$4`, by default the including file and line.
expect() {
    tree="$folder/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$2")"
    printf '// Alone here.\n#include "Sorvik/%s"\n' "$3" >"$tree/$2"
    if output=$("$check" "$tree" 2>&1); then
        outcome=passes
    else
        outcome=fails
    fi
    if [ "$outcome" != "$1" ]; then
        echo "$2 including $3: the check $outcome, expected it $1" >&2
        failures=$((failures + 1))
    elif [ "$outcome" = fails ] && ! printf '%s\n' "$output" | grep -qF "${4:-$2:2:}"; then
        echo "$2 including $3: the check failed without naming ${4:-$2:2:}; it said: $output" >&2
        failures=$((failures + 1))
    fi
}

expect passes Controllers/ScanController.cpp Services/Localized.hpp
expect passes Components/Card.cpp Controllers/ScanPhase.hpp
expect passes Knowledge/KnowledgeSection.cpp Components/Card.hpp
expect passes Explorer/NodeInspectorView.hpp Knowledge/KnowledgeSection.hpp
expect passes Settings/SettingsView.cpp Knowledge/KnowledgeSettings.hpp
expect passes Review/SuggestionsView.cpp Review/SuggestionList.hpp
expect passes App/AppModel.cpp Scan/OverviewView.hpp
expect passes tests/AppModelTests.cpp App/AppModel.hpp

expect fails Services/AppEnvironment.cpp Controllers/ScanController.hpp
expect fails Controllers/ScanController.cpp Components/DisplayFormat.hpp
expect fails Controllers/InspectorController.cpp Explorer/NodeInspectorView.hpp
expect fails Components/Card.cpp Knowledge/KnowledgeStyle.hpp
expect fails Knowledge/KnowledgeSection.cpp Settings/SettingsView.hpp
expect fails Explorer/ExplorerView.cpp Review/SuggestionList.hpp
expect fails Settings/SettingsView.hpp Scan/OverviewView.hpp
expect fails Cleanup/CleanupList.cpp App/AppModel.hpp
expect fails Widgets/Dial.cpp Components/Card.hpp "Widgets/ has no floor"

[ "$failures" -eq 0 ]
