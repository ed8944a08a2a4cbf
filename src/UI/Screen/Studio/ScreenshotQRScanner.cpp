#include "UI/Screen/Studio/ScreenshotQRScanner.h"

#include "Capture/Screen/OCRCapture.h"
#include "Platform/BarcodeReader.h"
#include "Platform/Services.h"
#include "Util/Log.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString failurePrefix = QStringLiteral("QR/Barcode scan failed: ");

// The detector in use, or null (logged) when there is none or its module cannot be loaded.
std::shared_ptr<Platform::BarcodeReader> reader()
{
    try {
        if (auto installed = Platform::Services::shared<Platform::BarcodeReader>())
            return installed;
        Log::warn(failurePrefix + QStringLiteral("no barcode reader is installed"));
    } catch (const Platform::BackendModuleError& error) {
        Log::warn(failurePrefix + error.description() + QStringLiteral(" (") + error.detail() + QLatin1Char(')'));
    }
    return nullptr;
}

QStringList payloadTexts(const Platform::BarcodeDetection& detection)
{
    if (detection.error) {
        Log::warn(failurePrefix + *detection.error);
        return {};
    }
    QStringList texts;
    for (const Platform::DetectedBarcode& barcode : detection.barcodes) {
        if (!barcode.payload)
            continue;
        const QString text = OCRCapture::trimmedWhitespace(*barcode.payload);
        if (!text.isEmpty() && !texts.contains(text))
            texts.append(text);
    }
    return texts;
}

} // namespace

QCoro::Task<QStringList> ScreenshotQRScanner::scan(QImage image, bool useCPU)
{
    const std::shared_ptr<Platform::BarcodeReader> detector = reader();
    if (!detector)
        co_return QStringList();
    // The job is made outside the co_await: g++ 12 destroys the temporaries of an awaited
    // expression twice, and the lambda's captured image and detector with them.
    QFuture<Platform::BarcodeDetection> job =
        QtConcurrent::run([detector, image, useCPU] { return detector->detect(image, useCPU); });
    const Platform::BarcodeDetection detection = co_await job;
    co_return payloadTexts(detection);
}
