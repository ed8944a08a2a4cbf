// The application icon as it ships: the large image the marks load, with its artwork in the
// centred square the mark enlarges to fill, and the icon theme's sizes for the desktop entry.

#include "UI/DesignSystem/VeltoMark.h"

#include <QDir>
#include <QImage>
#include <QTest>

class tst_AppIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The artwork fills 824 of 1024 pixels, centred; the margin around it is empty, so the mark's
    // enlargement by 1024/824 puts the artwork's edges on its own.
    void largeIconKeepsTheSafeArea()
    {
        const auto icon = VeltoMarkAsset::loadFirst({VeltoMarkAsset::locations().constFirst()});
        QVERIFY2(icon, "the application carries no icon image");
        QCOMPARE(icon->size(), QSize(1024, 1024));
        QVERIFY(icon->hasAlphaChannel());
        const QImage image = icon->convertToFormat(QImage::Format_ARGB32);
        for (const QPoint outside : {QPoint(99, 512), QPoint(512, 99), QPoint(925, 512), QPoint(512, 925), QPoint(0, 0), QPoint(1023, 1023)})
            QCOMPARE(qAlpha(image.pixel(outside)), 0);
        // Inside the straight edges and at the centre the artwork is opaque.
        for (const QPoint inside : {QPoint(101, 512), QPoint(512, 101), QPoint(922, 512), QPoint(512, 922), QPoint(512, 512)})
            QCOMPARE(qAlpha(image.pixel(inside)), 255);
        // The continuous corners leave the square's very corner empty.
        QCOMPARE(qAlpha(image.pixel(102, 102)), 0);

        // The source tree's copy is the same picture.
        const QImage source(QStringLiteral(VELTORA_SOURCE_DIR "/resources/AppIcon.png"));
        QCOMPARE(source.convertToFormat(QImage::Format_ARGB32), image);
    }

    void desktopEntrySizes()
    {
        const QDir hicolor(QStringLiteral(VELTORA_SOURCE_DIR "/resources/icons/hicolor"));
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QString path = hicolor.filePath(QStringLiteral("%1x%1/apps/veltora-pro.png").arg(size));
            const QImage image(path);
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size(), QSize(size, size));
            // The tile fills the middle; the corners stay clear.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY2(qAlpha(image.pixel(size / 2, size / 4)) > 200, qPrintable(path));
        }
    }
};

QTEST_MAIN(tst_AppIcon)
#include "tst_AppIcon.moc"
