// The art sheet: every sprite of a built atlas laid out in a grid with its name
// under it, on a dark background, saved as one PNG. It is how we look over the
// whole art set at once (and how a test checks the atlas is complete) without
// opening a window.
#pragma once

#include <string>
#include <vector>

namespace mf {

// Reads atlasDir/atlas.json and its pages and writes the sheet to outPng.
// Sprites are drawn in name order, scaled down to fit a cell when large, with a
// small cross on each sprite's pivot. When namesDrawn is given it receives the
// name of every sprite put on the sheet, in drawing order. On failure returns
// false, says why in *error (when given) and writes nothing.
bool DrawArtSheet(const std::string& atlasDir, const std::string& outPng, std::string* error,
                  std::vector<std::string>* namesDrawn = nullptr);

} // namespace mf
