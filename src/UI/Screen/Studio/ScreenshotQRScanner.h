#pragma once

#include <QCoro/QCoroTask>

#include <QImage>
#include <QStringList>

// Finds the QR codes and other barcodes in an image (Platform::BarcodeReader) and returns their
// texts.
class ScreenshotQRScanner {
public:
    // The distinct payload texts, trimmed of white space and line breaks, in the order the
    // detector reports the codes; codes without a text payload (raw bytes) are left out. The
    // detection runs off the main thread. Never fails: a detection that cannot run is logged
    // and gives an empty list. `useCPU` asks for detection on the processor.
    static QCoro::Task<QStringList> scan(QImage image, bool useCPU);
};
