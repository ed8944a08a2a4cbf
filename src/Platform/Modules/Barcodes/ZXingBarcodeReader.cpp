/*
 * Finds the barcodes in an image by turning it into 8-bit grey and handing those pixels to ZXing.
 * Problems come back as text in the detection's error, and an image without barcodes gives an
 * empty list and no error.
 */
#include "ZXingBarcodeReader.h"

#include <ZXing/ReadBarcode.h>

#include <exception>

namespace Platform {

BarcodeDetection ZXingBarcodeReader::detect(const QImage& image, bool /*useCPU*/)
{
    BarcodeDetection detection;
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        detection.error = QStringLiteral("the image is empty");
        return detection;
    }
    // Grey levels are all ZXing looks at; converting once spares it a conversion per pass.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull()) {
        detection.error = QStringLiteral("the image could not be converted (%1 × %2 pixels)")
                              .arg(image.width())
                              .arg(image.height());
        return detection;
    }
    try {
        // The view borrows the pixels, so the grey image must outlive the read. The row stride is
        // passed because QImage pads rows to four bytes: a width of 10 takes 12.
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                    int(grey.bytesPerLine()));
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::Any);
        hints.setTryHarder(true);
        hints.setTryRotate(true);
        hints.setTryDownscale(true);
        const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
        for (const ZXing::Result& result : results) {
            if (!result.isValid())
                continue;
            // A binary barcode is still listed, with an empty payload.
            DetectedBarcode barcode;
            // Raw bytes are no text, whatever a character set would make of them.
            if (result.contentType() != ZXing::ContentType::Binary)
                barcode.payload = QString::fromStdString(result.text());
            detection.barcodes.append(barcode);
        }
    } catch (const std::exception& error) {
        // A failed read reports no barcodes, not even those already collected.
        detection.barcodes.clear();
        detection.error = QString::fromLocal8Bit(error.what());
    }
    return detection;
}

} // namespace Platform
