/*
 * Loads page scripts compiled into the application and fills the collection template's
 * placeholders with tags, selectors, limits and flags. The template is read once and kept, and
 * each call of sharedScript fills a fresh copy.
 */
#include "Capture/Web/JS.h"

#include <QFile>

// The resources live in the static library; the initialiser must be referenced for the linker
// to keep them, and Q_INIT_RESOURCE only works outside a namespace.
static void initPageResources()
{
    // The static's initialiser runs once, even when several threads arrive together.
    static const bool done = [] {
        Q_INIT_RESOURCE(page);
        return true;
    }();
    Q_UNUSED(done);
}

namespace JS {

const QString inlineTags = QStringLiteral(
    "a,abbr,b,bdi,bdo,br,cite,code,data,del,dfn,em,i,img,input,ins,kbd,mark,meter,progress,q,rp,rt,ruby,s,samp,small,"
    "span,strong,sub,sup,time,u,var,wbr,font");

const QString skipSelectors = QStringLiteral(
    "script,style,noscript,svg,template,iframe,canvas,select,datalist,option,audio,video,map,object,[role=menu],"
    "[role=menubar],[role=listbox],[role=toolbar],[role=tablist],[aria-hidden=true],[data-velto-pro-ui]");

namespace {

const QString& collectionTemplate()
{
    static const QString text = pageResource(QStringLiteral("collect.js"));
    return text;
}

// Spells the flag as a script literal, since it is spliced into the template as code.
QString truth(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString pageResource(const QString& fileName)
{
    // Registration has to precede the first open, or the path would not resolve.
    initPageResources();
    QFile file(QStringLiteral(":/page/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the page resource %s is missing", qPrintable(fileName));
    return QString::fromUtf8(file.readAll());
}

QString sharedScript(bool scopedToRoot, bool markHosts, int maxBlocks)
{
    // Works on a copy, so the cached template keeps its placeholders for later calls with other
    // arguments.
    QString script = collectionTemplate();
    script.replace(QLatin1String("__INLINE__"), inlineTags);
    script.replace(QLatin1String("__SKIP__"), skipSelectors);
    script.replace(QLatin1String("__MAX__"), QString::number(maxBlocks));
    script.replace(QLatin1String("__BUDGET__"), QString::number(elementBudget));
    script.replace(QLatin1String("__MARK_HOSTS__"), truth(markHosts));
    script.replace(QLatin1String("__SCOPED__"), truth(scopedToRoot));
    return script;
}

} // namespace JS
