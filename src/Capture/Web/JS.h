#pragma once

#include <QString>

// The page-side scripts the program runs in a browser tab, built from the templates compiled into
// the application.
namespace JS {

// The inline tags: every other element counts as a block of its own.
extern const QString inlineTags;
// What the text collection never enters: tags and selectors, the program's own page interface last.
extern const QString skipSelectors;
// The element budget of one collection.
inline constexpr int elementBudget = 60000;

// The page text collection script: walks the page (from the first article, main or role="main"
// element when `scopedToRoot`, else from the body) and returns the page's title, address,
// declared language and text blocks as one JSON text. With `markHosts` the elements that gave a
// block are marked and remembered, and a later run returns their texts again.
QString sharedScript(bool scopedToRoot, bool markHosts, int maxBlocks);

// The text of a page resource compiled into the application (":/page/<fileName>"); a missing one
// is a build fault and ends the process.
QString pageResource(const QString& fileName);

} // namespace JS
