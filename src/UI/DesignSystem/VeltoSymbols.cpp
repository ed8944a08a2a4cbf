/*
 * Draws named symbols from SVG resources in a requested colour and stroke weight. A paint call
 * asks rendererFor() for a renderer, which takes the cached one or rewrites the SVG source with
 * the colour and scaled strokes and parses the result. The source text and the finished renderers
 * are cached separately, so a new colour does not read the file again. The caches share one mutex,
 * while the drawing itself happens after it is released. Icons take the same path through an icon
 * engine that draws on demand at the size asked for.
 */
#include "UI/DesignSystem/VeltoSymbols.h"

#include "Util/Log.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

#include <map>
#include <memory>

// The resources live in the static library; the initialiser must be referenced for the linker
// to keep them, and Q_INIT_RESOURCE only works outside a namespace.
static void initDesignSystemResources()
{
    // A function-local static runs its initialiser once, even when several threads arrive
    // together, so later calls cost next to nothing.
    static const bool done = [] {
        Q_INIT_RESOURCE(designsystem);
        return true;
    }();
    Q_UNUSED(done);
}

namespace VeltoSymbols {

namespace {

// Symbol name -> SVG file under :/designsystem/symbols. The files are drawn on a 24 x 24 grid in
// `currentColor` with regular-weight strokes.
const std::map<QString, QString>& table()
{
    // Built on the first call and not changed afterwards, so it is read without a lock. The file
    // name is the symbol name plus ".svg", as in "plus" and "plus.svg"; a new symbol needs an
    // entry here and a resource file of that name.
    static const std::map<QString, QString> files = [] {
        std::map<QString, QString> m;
        for (const char* name : {
                 "1.circle",
                 "aqi.medium",
                 "arrow.clockwise",
                 "arrow.down.doc",
                 "arrow.down.doc.fill",
                 "arrow.down.to.line",
                 "arrow.right",
                 "arrow.left.arrow.right",
                 "arrow.triangle.2.circlepath",
                 "arrow.up",
                 "arrow.up.right",
                 "arrow.uturn.backward",
                 "arrow.uturn.backward.circle",
                 "character.book.closed",
                 "book",
                 "bubble.left.and.bubble.right",
                 "character.book.closed.fill",
                 "character.bubble",
                 "character.cursor.ibeam",
                 "checkmark",
                 "checkmark.circle",
                 "checkmark.circle.fill",
                 "checkmark.seal",
                 "chevron.down",
                 "chevron.up",
                 "chevron.left.forwardslash.chevron.right",
                 "circle",
                 "cursorarrow",
                 "clipboard",
                 "doc.badge.arrow.up",
                 "clock.arrow.circlepath",
                 "doc.on.clipboard",
                 "doc.on.doc",
                 "doc.text",
                 "doc.text.below.ecg",
                 "doc.text.magnifyingglass",
                 "doc.viewfinder",
                 "ellipsis.circle",
                 "envelope",
                 "exclamationmark.circle.fill",
                 "exclamationmark.octagon.fill",
                 "exclamationmark.triangle.fill",
                 "gearshape",
                 "globe",
                 "hand.tap",
                 "highlighter",
                 "info.circle.fill",
                 "lightbulb",
                 "line.diagonal",
                 "list.bullet.rectangle",
                 "line.3.horizontal.decrease.circle",
                 "line.3.horizontal.decrease.circle.fill",
                 "lock",
                 "lock.shield",
                 "macwindow",
                 "pencil.tip",
                 "person.crop.circle",
                 "photo",
                 "pin",
                 "pin.fill",
                 "pip.enter",
                 "plus",
                 "plus.square",
                 "qrcode.viewfinder",
                 "questionmark.circle",
                 "rectangle",
                 "rectangle.2.swap",
                 "rectangle.on.rectangle.angled",
                 "rectangle.split.2x1",
                 "rectangle.split.3x1",
                 "safari",
                 "scope",
                 "sidebar.left",
                 "sparkles",
                 "text.quote",
                 "speaker.wave.2",
                 "square.and.pencil",
                 "square.grid.2x2",
                 "square.grid.3x3.fill",
                 "text.alignleft",
                 "text.bubble",
                 "text.magnifyingglass",
                 "text.viewfinder",
                 "textformat",
                 "trash",
                 "wand.and.stars",
                 "translate",
                 "viewfinder",
                 "waveform",
                 "xmark",
                 "xmark.circle.fill",
                 "minus.circle",
                 "curlybraces",
                 "bolt",
                 "eye",
                 "eye.slash",
                 "lock.shield.fill",
             })
            m.emplace(QString::fromLatin1(name), QString::fromLatin1(name) + QStringLiteral(".svg"));
        return m;
    }();
    return files;
}

// Maps a font weight to a multiplier for the stroke widths in the files. Normal gives 1.0, Medium
// 1.12, DemiBold 1.25 and Bold 1.4, because the limits below belong to the next heavier step;
// Light itself still gets 0.8.
double strokeFactor(QFont::Weight weight)
{
    if (weight <= QFont::Light)
        return 0.8;
    if (weight < QFont::Medium)
        return 1.0;
    if (weight < QFont::DemiBold)
        return 1.12;
    if (weight < QFont::Bold)
        return 1.25;
    return 1.4;
}

// Guards the three containers below, which must only be touched while it is held.
QMutex cacheMutex;
QHash<QString, QByteArray> sources;
QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
QSet<QString> reportedUnknown;

QByteArray sourceOf(const QString& name)
{
    // Called with cacheMutex held.
    auto it = sources.constFind(name);
    if (it != sources.constEnd())
        return it.value();
    QByteArray data;
    // resourcePath() does not take cacheMutex, which matters because the mutex is not recursive
    // and is already held here.
    const QString path = resourcePath(name);
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
    }
    // An empty result is stored as well, so an unknown name or an unreadable file is not looked up
    // again.
    sources.insert(name, data);
    return data;
}

std::shared_ptr<QSvgRenderer> rendererFor(const QString& name, const QColor& color, QFont::Weight weight)
{
    QMutexLocker lock(&cacheMutex);
    // The key leaves out alpha, as in "plus|#ff0000|400", so one renderer serves all opacities of
    // a colour; paint() applies the alpha. Anything else that changes the SVG text has to become
    // part of this key.
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexRgb) + QLatin1Char('|') + QString::number(int(weight));
    if (auto it = renderers.constFind(key); it != renderers.constEnd())
        return it.value();
    QByteArray svg = sourceOf(name);
    if (svg.isEmpty()) {
        // Warns once per name, since a widget may ask for the same missing symbol at each repaint.
        if (!reportedUnknown.contains(name)) {
            reportedUnknown.insert(name);
            Log::warn(QStringLiteral("No symbol image named \"%1\"").arg(name));
        }
        return nullptr;
    }
    QString text = QString::fromUtf8(svg);
    text.replace(QStringLiteral("currentColor"), color.name(QColor::HexRgb));
    const double factor = strokeFactor(weight);
    static const QRegularExpression strokeWidth(QStringLiteral("stroke-width=\"([0-9.]+)\""));
    QString out;
    qsizetype last = 0;
    // Copies the text between matches unchanged and rewrites each stroke width: at Medium, 1.5
    // becomes 1.5 * 1.12, written as "1.680". Only widths given as a double-quoted attribute are
    // scaled, not those inside a style.
    for (auto it = strokeWidth.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += QStringLiteral("stroke-width=\"%1\"").arg(match.captured(1).toDouble() * factor, 0, 'f', 3);
        last = match.capturedEnd();
    }
    // Adds what follows the last match, or the entire text when no stroke width was found.
    out += QStringView(text).mid(last);
    auto renderer = std::make_shared<QSvgRenderer>(out.toUtf8());
    if (!renderer->isValid())
        return nullptr;
    // Many colours could otherwise make the cache grow without end. It is emptied as a whole,
    // after at most 513 entries; a caller still drawing keeps its renderer alive through the
    // shared pointer.
    if (renderers.size() > 512)
        renderers.clear();
    renderers.insert(key, renderer);
    return renderer;
}

class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor color, QFont::Weight weight)
        : m_name(std::move(name))
        , m_color(color)
        , m_weight(weight)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        // Disabled icons are faded to 40 percent of their alpha; the other modes look the same.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        VeltoSymbols::paint(*painter, m_name, rect, color, m_weight);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap has undefined content, so it is cleared before the symbol is drawn over it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_color, m_weight); }

private:
    QString m_name;
    QColor m_color;
    QFont::Weight m_weight;
};

} // namespace

QStringList names()
{
    // The names come out sorted, as the table is an ordered map.
    QStringList out;
    for (const auto& [name, file] : table())
        out.append(name);
    return out;
}

bool contains(const QString& name)
{
    return table().count(name) > 0;
}

QString resourcePath(const QString& name)
{
    // Registers the resources before a path is handed out, since the path cannot be opened until
    // then.
    initDesignSystemResources();
    auto it = table().find(name);
    if (it == table().end())
        return QString();
    return QStringLiteral(":/designsystem/symbols/") + it->second;
}

// Returns false when nothing was drawn: the target is empty, the symbol is unknown or unreadable,
// or its SVG does not parse.
bool paint(QPainter& painter, const QString& name, const QRectF& target, const QColor& color, QFont::Weight weight)
{
    if (target.isEmpty())
        return false;
    auto renderer = rendererFor(name, color, weight);
    if (!renderer)
        return false;
    QSizeF size = renderer->defaultSize();
    if (size.isEmpty())
        size = QSizeF(24, 24);
    // Fits the symbol into the target without distortion: 24 x 24 in a target of 40 x 20 becomes
    // 20 x 20, centred with 10 free on either side.
    size.scale(target.size(), Qt::KeepAspectRatio);
    QRectF box(QPointF(), size);
    box.moveCenter(target.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplies with the painter's own opacity, so a symbol inside something already faded fades
    // along with it.
    painter.setOpacity(painter.opacity() * color.alphaF());
    renderer->render(&painter, box);
    painter.restore();
    return true;
}

bool paintAt(QPainter& painter, const QString& name, const QPointF& center, double pointSize, const QColor& color,
             QFont::Weight weight)
{
    QRectF box(0, 0, pointSize, pointSize);
    box.moveCenter(center);
    return paint(painter, name, box, color, weight);
}

QIcon icon(const QString& name, const QColor& color, QFont::Weight weight)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(name, color, weight));
}

} // namespace VeltoSymbols
