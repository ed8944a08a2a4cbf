#pragma once

#include <QImage>
#include <QRectF>

// What a pin's menu asks of region recognition and of the studio: recognise or translate the
// pinned image, scan it for codes, send it to the AI assistant, save it as a PNG. The studio's
// session implements it and installs it with PinnedScreenshotController::setActions(); until one
// is installed, the pin's menu offers these items disabled. Copying needs none of it.
class PinnedScreenshotActions {
public:
    enum class Recognition { translate, extractOnly };

    virtual ~PinnedScreenshotActions() = default;
    // `frame` is the pin's window frame in the y-up space; results are placed by it.
    virtual void runOCROnImage(const QImage& image, const QRectF& frame, Recognition mode) = 0;
    virtual void scanQR(const QImage& image, const QRectF& frame) = 0;
    virtual void sendImageToAI(const QImage& image) = 0;
    virtual void savePNG(const QImage& image) = 0;
};
