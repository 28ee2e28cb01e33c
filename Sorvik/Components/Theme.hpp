// The colours every screen shares: one per file category and per safety level, the neutral page and
// card colours, and the label tones, each with its light and dark variant.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/SafetyLevel.hpp"

namespace sorvik::Theme {

ThemeColor categoryColor(FileCategory category);
ThemeColor safetyColor(SafetyLevel level);

// Built once, on first use.
const ThemeColor& canvasBackground();
const ThemeColor& cardBackground();
const ThemeColor& cardBorder();

// Text and symbols drawn in the secondary and tertiary styles, the warning orange and the success
// green.
const ThemeColor& secondaryLabel();
const ThemeColor& tertiaryLabel();
const ThemeColor& warning();
// The mark of a scan that completed.
const ThemeColor& success();
// The banner's capsule: nearly opaque, a step lighter than the page in either appearance.
const ThemeColor& material();
// The two ends of the support card's heart gradient.
const ThemeColor& pink();
const ThemeColor& pinkDeep();

} // namespace sorvik::Theme
