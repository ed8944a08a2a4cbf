#pragma once

// `--render-capsule <png> [--expanded]`: the floating capsule as the user's preferences show it,
// drawn off screen at twice its size (260 points wide, 330 or 120 high) into a PNG. No window is
// shown. Prints "rendered" after a successful write and ends the process with status 0.
namespace CapsuleRenderer {

[[noreturn]] int run();

} // namespace CapsuleRenderer
