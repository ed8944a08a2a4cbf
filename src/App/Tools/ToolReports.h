#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The reports of the two probes, as plain text built from what each capture path gave. Counts
// and cuts are in user-perceived characters.
namespace ToolReports {

// What one capture path gave: its blocks' texts and, for the automatic capture, the kind of
// page; or why it failed.
struct Capture {
    QStringList texts;
    QString kind;
};
using Outcome = std::variant<Capture, QString>;

struct CaptureProbe {
    struct Front {
        QString name;     // empty for none
        QString bundleID; // empty for none
        std::optional<QString> windowTitle;
        std::optional<QString> fileName;
        std::optional<QString> documentPath;
        QString mdfindDebug;
        // Read only when a document path was found.
        std::optional<Outcome> documentBlocks;
    };
    std::optional<Front> front;
    Outcome accessibility;
    Outcome ocr;
    Outcome automatic;
};

// The capture probe's lines, joined by line feeds, no line feed after the last.
QString captureProbe(const CaptureProbe& probe);

// The browser probe's one line: "OK <name> blocks=… chars=… title=…" or "FAIL <reason>".
QString browserProbe(const QString& displayName, const Outcome& outcome, const QString& title);
// No scriptable browser in front nor running.
QString noScriptableBrowser();

// The first `count` user-perceived characters of `text`.
QString cut(const QString& text, int count);
// The number of user-perceived characters of `text`.
int characters(const QString& text);

} // namespace ToolReports
