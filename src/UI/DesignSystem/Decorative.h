#pragma once

class QWidget;

// Marks a purely decorative view (the mark, a glyph badge) so assistive technologies skip it:
// it reports itself invisible and has no name.
void markDecorative(QWidget* widget);
bool isDecorative(const QWidget* widget);
