#include "Capture/AccessibilityCapture.h"

#include "Capture/Screen/OCRCapture.h"
#include "Capture/ScriptRunner.h"
#include "Platform/Accessibility.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <variant>

namespace {

using Platform::AccessibleElement;
using Platform::AXValue;
namespace AX = Platform::AX;

QSet<QString> set(std::initializer_list<const char*> names)
{
    QSet<QString> out;
    for (const char* name : names)
        out.insert(QString::fromLatin1(name));
    return out;
}

// A text as it reads: text unchanged, a number (or a Boolean, which the interface counts as one)
// in its shortest decimal form; anything else, or a failed read, is nothing.
std::optional<QString> stringValue(const AXValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* number = std::get_if<double>(&value))
        return QString::number(*number, 'g', QLocale::FloatingPointShortest);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? QStringLiteral("1") : QStringLiteral("0");
    return std::nullopt;
}

// One capture's walk; confined to the thread that walks.
struct State {
    int visited = 0;
    QStringList blocks;
    QStringList buffer;
    int maxBlocks = 0;
    QString windowTitle;
    std::optional<QString> url;

    bool full() const { return blocks.size() >= maxBlocks; }

    int pendingLength() const
    {
        int total = 0;
        for (const QString& text : buffer)
            total += Graphemes::count(text);
        return total;
    }

    void flush()
    {
        if (buffer.isEmpty())
            return;
        QString joined = buffer.join(QLatin1Char(' '));
        buffer.clear();
        joined.replace(QChar(0x00A0), QLatin1Char(' '));
        const QString text = OCRCapture::trimmedWhitespace(joined);
        if (Graphemes::count(text) < AccessibilityCapture::shortestBlock)
            return;
        if (!blocks.isEmpty() && blocks.last() == text)
            return;
        if (full())
            return;
        blocks.append(text);
    }
};

class Walker {
public:
    Walker(Platform::Accessibility& accessibility, State& state)
        : ax(accessibility)
        , s(state)
    {
    }

    void walk(const AccessibleElement& element, int depth)
    {
        if (depth > AccessibilityCapture::deepestDepth || s.visited >= AccessibilityCapture::elementLimit || s.full())
            return;
        ++s.visited;
        const QString role = AX::string(ax.attribute(element, QStringLiteral("AXRole"))).value_or(QString());
        if (AccessibilityCapture::skipRoles().contains(role))
            return;
        if (role == QLatin1String("AXWebArea") && !s.url) {
            const AXValue address = ax.attribute(element, QStringLiteral("AXURL"));
            if (const auto* text = std::get_if<QString>(&address))
                s.url = *text;
        }
        const bool block = AccessibilityCapture::blockRoles().contains(role);
        if (block)
            s.flush();
        if (AccessibilityCapture::textRoles().contains(role)) {
            // A password field's text never leaves its application, nor does anything inside it.
            if (AX::string(ax.attribute(element, QStringLiteral("AXSubrole"))) == QLatin1String("AXSecureTextField"))
                return;
            const std::optional<QString> value = stringValue(ax.attribute(element, QStringLiteral("AXValue")));
            if (value && !value->isEmpty()) {
                s.buffer.append(*value);
            } else {
                const std::optional<QString> title = stringValue(ax.attribute(element, QStringLiteral("AXTitle")));
                if (title && !title->isEmpty())
                    s.buffer.append(*title);
            }
            if (s.pendingLength() > AccessibilityCapture::flushAbove)
                s.flush();
        }
        if (const auto children = AX::elements(ax.attribute(element, QStringLiteral("AXChildren")))) {
            for (const AccessibleElement& child : *children) {
                walk(child, depth + 1);
                if (s.full())
                    break;
            }
        }
        if (block)
            s.flush();
    }

private:
    Platform::Accessibility& ax;
    State& s;
};

// The outcome of a walk on the worker thread: QtConcurrent passes on only QException.
using Outcome = std::variant<CapturedPage, std::exception_ptr>;

} // namespace

const QSet<QString>& AccessibilityCapture::textRoles()
{
    static const QSet<QString> roles = set({"AXStaticText", "AXTextArea", "AXTextField", "AXSearchField", "AXButton",
                                            "AXLink", "AXMenuItem", "AXTab", "AXCheckBox", "AXRadioButton",
                                            "AXPopUpButton", "AXCell", "AXHeaderCell"});
    return roles;
}

const QSet<QString>& AccessibilityCapture::blockRoles()
{
    static const QSet<QString> roles
        = set({"AXGroup", "AXHeading", "AXWebArea", "AXScrollArea", "AXList", "AXTable", "AXRow", "AXOutline", "AXToolbar",
               "AXWindow", "AXSheet", "AXSplitGroup", "AXLayoutArea", "AXLayoutItem", "AXColumn", "AXSection",
               "AXTabGroup", "AXDisclosureTriangle"});
    return roles;
}

const QSet<QString>& AccessibilityCapture::skipRoles()
{
    static const QSet<QString> roles = set({"AXImage", "AXProgressIndicator", "AXScrollBar", "AXSlider", "AXGrowArea",
                                            "AXIncrementor", "AXRelevanceIndicator"});
    return roles;
}

QString AccessibilityCapture::permissionMessage()
{
    return L("Accessibility support is needed to read content in other apps. Turn on the desktop's accessibility "
             "support, then fully quit and reopen the apps you want to read so that they take part.");
}

CapturedPage AccessibilityCapture::runSync(Platform::Accessibility& accessibility, qint64 processIdentifier,
                                           const QString& appName, const QString& bundleID, int maxBlocks)
{
    State state;
    state.maxBlocks = maxBlocks;
    if (const std::optional<AccessibleElement> application = accessibility.applicationElement(processIdentifier)) {
        accessibility.setMessagingTimeout(*application, messagingTimeoutSeconds);
        std::optional<AccessibleElement> window
            = AX::element(accessibility.attribute(*application, QStringLiteral("AXFocusedWindow")));
        if (!window) {
            const auto windows = AX::elements(accessibility.attribute(*application, QStringLiteral("AXWindows")));
            if (windows && !windows->isEmpty())
                window = windows->first();
        }
        if (window)
            state.windowTitle = stringValue(accessibility.attribute(*window, QStringLiteral("AXTitle"))).value_or(QString());
        Walker(accessibility, state).walk(window ? *window : *application, 0);
        state.flush();
    }
    if (state.blocks.isEmpty())
        throw CaptureError::emptyContent(appName);

    CapturedPage page;
    page.kind = CaptureKind::accessibility;
    page.appName = appName;
    page.appBundleID = bundleID;
    page.title = state.windowTitle;
    page.url = state.url;
    for (int i = 0; i < state.blocks.size(); ++i)
        page.blocks.append(CapturedBlock{i, state.blocks.at(i)});
    page.capturedAt = QDateTime::currentDateTime();
    page.truncatedTotal = 0;
    page.partial = true;
    return page;
}

QCoro::Task<CapturedPage> AccessibilityCapture::capture(int maxBlocks, RequestContext ctx) const
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    if (!privacy || !privacy->isAccessibilityTrusted(false))
        throw CaptureError::permissionMissing(permissionMessage());
    const auto app = ScriptRunner::frontmostApp();
    if (!app)
        throw CaptureError::noTarget();
    const QString appName
        = app->localizedName && !app->localizedName->isEmpty() ? *app->localizedName : L("Unknown application");
    const QString bundleID = app->bundleIdentifier.value_or(QString());
    const std::shared_ptr<Platform::Accessibility> accessibility = Platform::Services::shared<Platform::Accessibility>();
    if (!accessibility)
        throw CaptureError::emptyContent(appName);
    ctx.throwIfCancelled();

    const qint64 pid = app->processIdentifier;
    QFuture<Outcome> walk = QtConcurrent::run([accessibility, pid, appName, bundleID, maxBlocks]() -> Outcome {
        try {
            return runSync(*accessibility, pid, appName, bundleID, maxBlocks);
        } catch (...) {
            return std::current_exception();
        }
    });
    Outcome outcome = co_await walk;
    if (auto* error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    co_return std::get<CapturedPage>(std::move(outcome));
}

std::optional<QRectF> AccessibilityCapture::frontWindowRect()
{
    const auto app = ScriptRunner::frontmostApp();
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!app || !workspace)
        return std::nullopt;
    for (const Platform::Workspace::WindowInfo& window : workspace->onScreenWindows()) {
        if (window.processIdentifier == app->processIdentifier && window.layer == 0 && window.bounds.width() > 40
            && window.bounds.height() > 40)
            return window.bounds;
    }
    return std::nullopt;
}
