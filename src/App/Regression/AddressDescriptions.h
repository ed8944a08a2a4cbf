#pragma once

// The text forms of the addresses the suite compares (see Regression::describe): an address
// prints as its encoded text, bare at the top and nested alike.

#include "App/Regression/RegressionAssert.h"

#include <QUrl>

namespace Regression {

template <>
struct describe<QUrl> {
    static QString plain(const QUrl& value) { return value.toString(QUrl::FullyEncoded); }
    static QString debug(const QUrl& value) { return plain(value); }
};

} // namespace Regression
