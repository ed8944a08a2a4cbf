/*
 * Declares the libheif-backed HeifDecoder, which keeps no state between calls.
 */
#pragma once

#include "Platform/ImageFiles.h"

namespace Platform {

class LibheifDecoder final : public HeifDecoder {
public:
    QImage decode(const QByteArray& data, int maxPixelSize, QString* error) override;
};

} // namespace Platform
