#pragma once

#include <QFont>

// The desktop text styles some views name instead of the roles of VeltoTypography, at the sizes
// the product's designs were drawn with (one point is one device-independent pixel). They do
// not grow for the CJK interface languages.
namespace SystemTextStyles {

QFont headline();
QFont body();
QFont callout();
QFont caption();
QFont caption2();

// A style's font at another weight.
QFont weighted(QFont font, QFont::Weight weight);

} // namespace SystemTextStyles
