#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class FakePasteboard;
}

// The suite's tests of the screen: the studio's state, renderer, toolbar place and barcode
// scanner, the frame of a region's result panel, images pasted into a conversation, and the
// reading order and paragraph merge of recognised lines.
namespace RuntimeTests {

// Throws nothing itself; asynchronous because it waits for the barcode scanner.
QCoro::Task<> testScreenshotStudioRendererAndToolbar();
void testOCRResultFitsWrappedTextAndScreen();
// Throws when the attachments cannot be read or the temporary image file cannot be written.
void testConversationAcceptsClipboardImages();
void testOCRSmartLineUnwrap();

// The QR code of `message`, one pixel per module and black on white without a margin; none
// when the encoder refuses. The studio test reads it back through the product's scanner, so
// code and detector come from two different libraries.
std::optional<QImage> qrCodeImage(const QByteArray& message);

// What the screen tests make, replaceable so the suite's own tests can show a test fail.
struct ScreenTestHooks {
    // Makes the studio test's QR code (qrCodeImage by default).
    std::function<std::optional<QImage>(const QByteArray& message)> makeQRCode;
    // Makes the clipboard test's private pasteboard (an empty FakePasteboard by default).
    std::function<std::unique_ptr<Platform::FakePasteboard>()> makePasteboard;

    static ScreenTestHooks& shared();
    // Back to the defaults.
    void reset();
};

} // namespace RuntimeTests
