#pragma once

// The suite's test of the permission guide: the application offered as a file by the guide's
// drag source, both cards keeping their width and a sensible height, and the card's place
// beside the settings window. It reports through the regression log and throws nothing.
namespace RuntimeTests {

void testPermissionGuideDragsAnApplicationFile();

} // namespace RuntimeTests
