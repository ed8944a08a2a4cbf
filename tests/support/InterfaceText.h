#pragma once

// Lines of interface-size text drawn as a window draws them, in the five recognised scripts, light
// and dark, and the character error rate of a reading against the text drawn. The recogniser's
// tests and the recognition benchmark read the same images.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <vector>

namespace InterfaceText {

struct Script {
    QString name;   // short, for tables
    QString family; // the font the desktop draws the script with
    QString text;
    QString language; // Tesseract's language of the script
};

inline const QList<Script>& scripts()
{
    static const QList<Script> all{
        {QStringLiteral("English"), QStringLiteral("DejaVu Sans"),
         QStringLiteral("Open the settings to change the interface language"), QStringLiteral("eng")},
        {QStringLiteral("Simplified"), QStringLiteral("Noto Sans CJK SC"),
         QStringLiteral("简体中文的界面文字通常只有十三像素高。"), QStringLiteral("chi_sim")},
        {QStringLiteral("Traditional"), QStringLiteral("Noto Sans CJK TC"),
         QStringLiteral("繁體中文的介面文字通常只有十三像素高。"), QStringLiteral("chi_tra")},
        {QStringLiteral("Japanese"), QStringLiteral("Noto Sans CJK JP"),
         QStringLiteral("日本語の画面の文字は十三ピクセルほどの高さです。"), QStringLiteral("jpn")},
        {QStringLiteral("Korean"), QStringLiteral("Noto Sans CJK KR"),
         QStringLiteral("한국어 화면의 글자는 보통 십삼 픽셀 높이입니다."), QStringLiteral("kor")},
    };
    return all;
}

inline const QList<int>& pixelSizes()
{
    static const QList<int> sizes{12, 13, 14, 16};
    return sizes;
}

// One line of `text` at `pixelSize`, with the margins of a label in a window; dark text on white,
// or light text on a dark grey.
inline QImage render(const QString& family, const QString& text, int pixelSize, bool dark)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    const int margin = 12;
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin, QImage::Format_RGB32);
    image.fill(dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(dark ? QColor(0xe6, 0xe6, 0xe6) : QColor(0x1d, 0x1d, 0x1f));
    painter.drawText(QPoint(margin, margin + metrics.ascent()), text);
    return image;
}

// Whitespace out: recognisers space CJK text as they please, and the reading is judged by its
// characters.
inline QString comparable(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

// Edits (insertions, deletions, substitutions) from the reading to the text drawn, per character
// drawn, whitespace aside.
inline double characterErrorRate(const QString& read, const QString& drawn)
{
    const QList<uint> a = comparable(read).toUcs4();
    const QList<uint> b = comparable(drawn).toUcs4();
    if (b.isEmpty())
        return a.isEmpty() ? 0.0 : 1.0;
    std::vector<int> previous(size_t(b.size()) + 1), current(size_t(b.size()) + 1);
    for (size_t j = 0; j <= size_t(b.size()); ++j)
        previous[j] = int(j);
    for (size_t i = 1; i <= size_t(a.size()); ++i) {
        current[0] = int(i);
        for (size_t j = 1; j <= size_t(b.size()); ++j) {
            const int substitution = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return double(previous[size_t(b.size())]) / double(b.size());
}

} // namespace InterfaceText
