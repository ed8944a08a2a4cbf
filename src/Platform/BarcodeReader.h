#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace Platform {

// One code the detector found.
struct DetectedBarcode {
    // The decoded text; none when the code holds raw bytes rather than text.
    std::optional<QString> payload;

    bool operator==(const DetectedBarcode&) const = default;
};

// The outcome of one detection. Plain facts only: the core turns them into log messages.
struct BarcodeDetection {
    QList<DetectedBarcode> barcodes; // in the detector's order
    // Set when the detection could not run; says why.
    std::optional<QString> error;
};

// Detection of QR codes and the other barcodes, of every format the backend knows. The Linux
// backend (ZXing) is a module loaded on first use: Services::require<BarcodeReader>() may throw
// BackendModuleError.
class BarcodeReader {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.BarcodeReader/1";

    virtual ~BarcodeReader() = default;

    // Finds the codes in `image`. Blocking and safe from any thread: callers run it off the main
    // thread, and several detections may run at once. `useCPU` asks for detection on the
    // processor rather than on other compute devices; a backend that only has the processor just
    // takes note of it.
    virtual BarcodeDetection detect(const QImage& image, bool useCPU) = 0;
};

} // namespace Platform
