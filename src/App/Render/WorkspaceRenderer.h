#pragma once

#include <QString>

// `--render-workspace <png> [--surface name] [--width w] [--height h] [--dark]`: one surface of
// the product, built from fixed sample content in the real models and drawn by the real views,
// into a PNG at the screen's device pixel ratio. Returns 0; a failure leaves no file and says why
// on standard error.
namespace WorkspaceRenderer {

int run(const QString& path);

} // namespace WorkspaceRenderer
