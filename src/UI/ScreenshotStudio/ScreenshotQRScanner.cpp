/*
 * Turns an image into the list of distinct barcode texts found in it. scan takes the shared reader
 * from Platform::Services, runs its detection on a Qt Concurrent thread and awaits the result. A
 * reader that cannot be loaded, a missing one and a reported detection error are logged and give
 * an empty list, which looks to the caller like an image without codes.
 */
#include "UI/ScreenshotStudio/ScreenshotQRScanner.h"

#include "Capture/OCRCapture.h"
#include "Platform/BarcodeReader.h"
#include "Platform/Services.h"
#include "Util/Log.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString failurePrefix = QStringLiteral("QR/Barcode scan failed: ");

} // namespace

QCoro::Task<QStringList> ScreenshotQRScanner::scan(QImage image, bool useCPU)
{
    std::shared_ptr<Platform::BarcodeReader> reader;
    try {
        reader = Platform::Services::shared<Platform::BarcodeReader>();
    } catch (const Platform::BackendModuleError& error) {
        Log::warn(failurePrefix + error.description() + QStringLiteral(" (") + error.detail() + QLatin1Char(')'));
        co_return QStringList();
    }
    if (!reader) {
        Log::warn(failurePrefix + QStringLiteral("no barcode reader is installed"));
        co_return QStringList();
    }

    // The job holds its own share of the reader and the moved image, so both last until detection
    // ends.
    const Platform::BarcodeDetection detection =
        co_await QtConcurrent::run([reader, image = std::move(image), useCPU] { return reader->detect(image, useCPU); });
    if (detection.error) {
        Log::warn(failurePrefix + *detection.error);
        co_return QStringList();
    }
    QStringList texts;
    for (const Platform::DetectedBarcode& barcode : detection.barcodes) {
        if (!barcode.payload)
            continue;
        const QString text = OCRCapture::trimmedWhitespace(*barcode.payload);
        // Texts keep the order of detection and a repeated one is taken once: A, B, A gives A, B.
        if (!text.isEmpty() && !texts.contains(text))
            texts.append(text);
    }
    co_return texts;
}
