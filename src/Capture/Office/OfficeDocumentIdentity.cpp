#include "Capture/Office/OfficeDocumentIdentity.h"

#include "Capture/Documents/DocumentCapture.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"

#include <QRegularExpression>

namespace {

// Windows of WPS Office that show no document: its start tab and its open-file window.
bool showsNoDocument(const QString& title)
{
    return title.isEmpty() || title == QStringLiteral("首页") || title == QStringLiteral("打开文件");
}

} // namespace

std::optional<OfficeDocumentIdentity> OfficeDocumentIdentity::capture(const Platform::RunningApplication& application)
{
    const QString bundle = application.bundleIdentifier.value_or(QString());
    if (!DocumentCapture::officeBundleIDs().contains(bundle))
        return std::nullopt;
    auto* access = Platform::Services::get<Platform::PrivacyAccess>();
    if (!access || !access->isAccessibilityTrusted(false))
        return std::nullopt;
    // Keystrokes go to the process this identity names: a bare process number could be a later
    // process that reuses it, so the start time must be known to tell them apart.
    if (application.processIdentifier <= 0 || application.processStartTime == 0)
        return std::nullopt;
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return std::nullopt;
    const std::optional<quint32> window = workspace->focusedWindow(application);
    if (!window || *window == 0)
        return std::nullopt;
    const QString title = workspace->windowTitle(*window).value_or(QString());
    if (showsNoDocument(title))
        return std::nullopt;
    OfficeDocumentIdentity identity;
    identity.app = application;
    identity.window = *window;
    identity.title = title;
    return identity;
}

bool OfficeDocumentIdentity::matchesCurrent() const
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace || workspace->isTerminated(app))
        return false;
    const std::optional<OfficeDocumentIdentity> fresh = capture(app);
    return fresh && fresh->window == window && fresh->title == title && fresh->documentURL == documentURL;
}

bool OfficeDocumentIdentity::isWPS() const
{
    return app.bundleIdentifier == QLatin1String(wpsBundleIdentifier);
}

QString OfficeDocumentIdentity::titleExtension(const QString& title)
{
    // A dot and a document extension followed only by an optional application name after a
    // dash, an optional unsaved mark and the end. LibreOffice names itself and its own formats.
    static const QRegularExpression pattern(
        QStringLiteral("\\.(docx|xlsx|pptx|doc|xls|ppt|wps|rtf|odt|ods|odp)"
                       "(?=\\s*(?:[-\u2014\u2013]\\s*(?:WPS(?: Office)?|Microsoft (?:Word|Excel|PowerPoint)"
                       "|LibreOffice (?:Writer|Calc|Impress)))?\\s*\\*?\\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(title);
    if (!match.hasMatch())
        return {};
    return match.captured(0).mid(1).toLower();
}

bool OfficeDocumentIdentity::isWriter() const
{
    static const QStringList writer{QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("wps"),
                                    QStringLiteral("rtf"), QStringLiteral("odt")};
    return writer.contains(titleExtension());
}

bool OfficeDocumentIdentity::isSpreadsheet() const
{
    static const QStringList workbook{QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("ods")};
    return workbook.contains(titleExtension());
}

std::optional<QRectF> AccessibleText::frame(quint32 window)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace || window == 0)
        return std::nullopt;
    return workspace->windowFrame(window);
}
