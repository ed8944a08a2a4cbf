#pragma once

#include "Platform/BarcodeReader.h"

namespace Platform {

// Barcodes of every format ZXing reads, found with its thorough search (try harder, rotated and
// downscaled). ZXing keeps no state between reads, so detections may run at once on any thread.
// It only ever runs on the processor: `useCPU` changes nothing.
class ZXingBarcodeReader final : public BarcodeReader {
public:
    BarcodeDetection detect(const QImage& image, bool useCPU) override;
};

} // namespace Platform
