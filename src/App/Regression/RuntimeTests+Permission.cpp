#include "App/Regression/RuntimeTests+Permission.h"

#include "App/Permissions.h"
#include "App/Regression/AddressDescriptions.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RuntimeRegression.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/Settings/PermissionAppDragView.h"
#include "UI/Settings/PermissionDropCard.h"
#include "UI/Settings/PermissionDropGuide.h"
#include "Util/Text/Uuid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>

#include <algorithm>
#include <memory>
#include <optional>

namespace RuntimeTests {

namespace {

constexpr int cardWidth = 418;

// The application as the guide offers it: the folder it runs from when that is an application
// bundle, otherwise the place where an installed copy lives. A plain executable, as the suite
// runs from, is never a bundle.
QUrl applicationURL() {
    const QString folder = QCoreApplication::applicationDirPath();
    if (QFileInfo(folder).suffix() == QLatin1String("app"))
        return QUrl::fromLocalFile(QDir(folder).absolutePath() + QLatin1Char('/'));
    return QUrl::fromLocalFile(QStringLiteral("/Applications/Veltora Pro.app/"));
}

// The application's own icon, or a blank image of the drag image's size.
QImage applicationIcon() {
    if (const std::optional<QImage> icon = VeltoMarkAsset::image(); icon && !icon->isNull())
        return *icon;
    const int side = int(PermissionAppDragView::imageSide);
    QImage blank(side, side, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

// Puts every type of `data` on `board` as one item. Fails, leaving the board empty, when the
// data offer nothing a clipboard could hold.
bool write(Platform::FakePasteboard& board, const QMimeData& data) {
    Platform::PasteboardContents contents;
    for (const QString& type : data.formats())
        contents.append(Platform::PasteboardEntry{type, data.data(type)});
    board.clearContents();
    if (contents.isEmpty())
        return false;
    board.writeContents(contents);
    return board.contents() == contents;
}

// The board's text for one type: the URI list of a single file without its line end.
std::optional<QString> string(Platform::FakePasteboard& board, const QString& type) {
    const std::optional<QByteArray> bytes = board.data(type);
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// The file URLs on the board, the way a reader that accepts only files takes them: none when the
// board offers no URL list.
std::optional<QList<QUrl>> fileURLs(Platform::FakePasteboard& board) {
    const std::unique_ptr<QMimeData> data = board.mimeData();
    if (!data->hasUrls())
        return std::nullopt;
    QList<QUrl> files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

// The size the card takes when its host gives it the guide's width: a layout never makes a
// widget narrower than its minimum, and the height follows the width.
QSizeF fittingSize(const PermissionDropCard& card) {
    const int width = std::max(cardWidth, card.minimumSizeHint().width());
    return QSizeF(width, card.heightForWidth(width));
}

} // namespace

void testPermissionGuideDragsAnApplicationFile() {
    const QUrl appURL = applicationURL();
    const QImage icon = applicationIcon();

    RuntimeRegression::regressionPhase(QStringLiteral("Permission panel drag item"));
    const PermissionAppDragView dragView(appURL);
    PermissionAppDragView::DraggingItem item = dragView.draggingItem(QPointF(0, 0), icon);
    if (!item.data) {
        RegressionLog::shared().record(QStringLiteral("The permission card must offer an app file to System Settings."));
        return;
    }

    RuntimeRegression::regressionPhase(QStringLiteral("Permission panel pasteboard"));
    // A private board, named for this test alone and dropped at its end, also when the run ends
    // first.
    auto board = std::make_shared<Platform::FakePasteboard>();
    board->setObjectName(Uuid::create());
    RegressionCleanup& cleanup = RegressionCleanup::shared();
    const RegressionCleanup::Handle boardCleanup =
        cleanup.addCallback(QStringLiteral("private pasteboard"), [held = board]() mutable { held.reset(); });

    const QString fileURLType = QString::fromLatin1(Platform::Pasteboard::fileURLType);
    XCTAssertTrue(write(*board, *item.data));
    XCTAssertTrue(board->types().contains(fileURLType));
    XCTAssertEqual(string(*board, fileURLType), std::optional<QString>(appURL.toString(QUrl::FullyEncoded)));
    XCTAssertEqual(fileURLs(*board), std::optional<QList<QUrl>>(QList<QUrl>{appURL}));
    // The list of file names is a type of another desktop's clipboard: X11 has none
    // (filenameListType() is absent), and file managers and settings read the URI list checked
    // above, so there is no such list to read back here.

    RuntimeRegression::regressionPhase(QStringLiteral("Permission panel layout"));
    for (const Permissions::SettingsPane pane :
         {Permissions::SettingsPane::accessibility, Permissions::SettingsPane::screenRecording}) {
        const PermissionDropCard card(pane, appURL, icon, [] {});
        const QSizeF size = fittingSize(card);
        XCTAssertEqual(size.width(), double(cardWidth));
        if (size.height() < 160 || size.height() > 300) {
            RegressionLog::shared().record(QStringLiteral("Unexpected permission card size: ") +
                                           Regression::describe<QSizeF>::plain(size));
        }
    }

    // y-up points: a screen left of and below the main one, the settings window on it.
    const QRectF visible(1470, -124, 1920, 1050);
    const QRectF settingsWindow(2050, 250, 723, 618);
    const QSizeF cardSize(418, 244);
    const QPointF origin = PermissionDropGuide::origin(cardSize, settingsWindow, visible);
    const QRectF cardFrame(origin, cardSize);
    XCTAssertTrue(visible.contains(cardFrame));
    XCTAssertTrue(settingsWindow.left() > cardFrame.right());

    cleanup.forget(boardCleanup);
    board.reset();
}

} // namespace RuntimeTests
