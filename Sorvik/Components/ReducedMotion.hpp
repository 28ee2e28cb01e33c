// Whether the desktop asks applications to keep still. Linux has no one switch for it: GTK desktops
// write "gtk-enable-animations" into their settings files and KDE slows its animations down to a
// factor of 0; either one turned off counts as a request for reduced motion.
#pragma once

namespace sorvik::ReducedMotion {

// Read from the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) on each call.
bool requested();

} // namespace sorvik::ReducedMotion
