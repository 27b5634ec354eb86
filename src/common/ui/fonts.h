#pragma once

// Layouts and report formats name the fonts of the organisers' machines ("Arial", "Arial Narrow",
// "Verdana", ...). Where a named font is not installed, the closest face of the same width
// stands in, so that a number drawn right-aligned at a fixed edge keeps the room it was laid out for.
namespace common {

// Installs, once, the stand-ins for the font names that layouts and formats use.
void installFontSubstitutes();

}  // namespace common
