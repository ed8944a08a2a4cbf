#pragma once

// The parts of the edge-docked pill a press or the pointer can be over: none (outside its tab),
// the tab's body, the translate button or the expand button.
enum class EdgeDockZone { none, body, translate, expand };
