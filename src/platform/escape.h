#pragma once
// The one rule for which characters a quoted text shows as \u{hex}: the start-up notice's path
// and the description of a refused argument both follow it.

namespace corvantis::platform {

// True for a character that is not printable (control, format, surrogate, private-use,
// unassigned and separator characters but the blank) or a combining mark.
bool shown_escaped(char32_t c);

}  // namespace corvantis::platform
