#pragma once

// The suite's test of the pure parts of reading and editing inside an Office window: hovering the
// page model and its refusal of stale translations, grouping recognised lines and placing their
// translations, keeping a panel on its screen, choosing one document path, the line breaks of a
// replaced selection and a document's extension in its window title.
namespace RuntimeTests {

void testOfficeHoverHitsAndDocumentAmbiguity();

} // namespace RuntimeTests
