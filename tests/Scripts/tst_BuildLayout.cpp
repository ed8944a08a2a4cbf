// How the program is put together: the executable the browser starts for every native-messaging
// request loads none of the desktop libraries (the application is a module beside it), and every
// class of the library carries its own moc code, without which the host would link the whole
// application again (scripts/moc-includes).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one external program. The status stays -1 when the program could not be started, ran
// out of time or crashed, so a comparison with 0 or 1 fails then, and an empty output cannot pass
// for a silent success.
struct Run {
    int status = -1;
    QString output;
};

// Blocks until the program ends and gives back its exit code with its output decoded as UTF-8. The
// tests check the status before they trust the output.
Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Standard error is merged into the output, so an empty output means that the program was
    // silent on both streams.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished also returns false when the program never started, for instance because
    // readelf is not installed. The second condition is for a crash, which ends the process in
    // time but leaves no meaningful exit code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Creates the parent folders first, so a test can name a deep path such as
// src/Platform/Modules/Ocr/Module.h in a tree that is still empty. A failed open or a short write
// gives false.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty. The callers compare with non-empty text, so an
// absent file fails their comparison.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString mocIncludes = QStringLiteral(VELTORA_SOURCE_DIR "/scripts/moc-includes");

} // namespace

// Checks the layout from outside: readelf inspects the built executable and the module beside it,
// and scripts/moc-includes is run first on the real source tree, then on a small tree made for the
// test.
class BuildLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void executableLoadsOnlyWhatTheHostUses()
    {
        // The dynamic section names direct dependencies. Libraries that those pull in themselves
        // do not appear here.
        const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(VELTORA_PRO_EXECUTABLE)});
        QCOMPARE(dynamic.status, 0);
        QStringList needed;
        // Captures the name between the brackets: "(NEEDED) Shared library: [libQt6Core.so.6]"
        // gives "libQt6Core.so.6".
        const QRegularExpression library(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
        for (auto it = library.globalMatch(dynamic.output); it.hasNext();)
            needed << it.next().captured(1);
        // Guards the loop below: if the pattern matched nothing, the list would be empty and the
        // search for desktop libraries would pass without having looked at anything.
        QVERIFY2(needed.contains(QStringLiteral("libQt6Core.so.6")), qPrintable(needed.join(QLatin1Char(' '))));
        // These are prefixes without a version, so "libxcb" also catches a name like
        // libxcb-cursor.so.0.
        for (const QString& desktop : {QStringLiteral("libQt6Widgets"), QStringLiteral("libQt6Gui"),
                                       QStringLiteral("libQt6Svg"), QStringLiteral("libQt6TextToSpeech"),
                                       QStringLiteral("libxcb"), QStringLiteral("libatspi")}) {
            for (const QString& name : std::as_const(needed))
                QVERIFY2(!name.startsWith(desktop), qPrintable(name + QStringLiteral(" is loaded by every browser request")));
        }
        // The rest of the application sits beside it.
        const QString module = QFileInfo(QStringLiteral(VELTORA_PRO_EXECUTABLE)).dir().filePath(QStringLiteral("veltora-app.so"));
        // -W keeps readelf from folding or shortening long lines, which the patterns below match
        // as a whole.
        const Run symbols = run(QStringLiteral("readelf"), {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), module});
        QCOMPARE(symbols.status, 0);
        // The number before the name is the section that defines the symbol. An undefined symbol
        // shows UND there and would not match, so this proves that the module itself provides
        // veltoraMain.
        QVERIFY(symbols.output.contains(QRegularExpression(QStringLiteral(R"(FUNC\s+GLOBAL\s+DEFAULT\s+\d+\s+veltoraMain\b)"))));
        // The library's code stays inside it, not exported for the loader to resolve: the delegate
        // (the entry's own object may still export the templates it instantiates).
        QVERIFY(!symbols.output.contains(QRegularExpression(QStringLiteral(R"(\s[1-9]\d*\s+_ZN11AppDelegate)"))));
    }

    void everyLibrarySourceIncludesItsMocCode()
    {
        // Without --root the script looks at its own project. Both a zero status and silence are
        // required, and the output becomes the failure message because it names the files
        // concerned.
        const Run check = run(mocIncludes, {QStringLiteral("--check")});
        QVERIFY2(check.status == 0 && check.output.isEmpty(), qPrintable(check.output));
    }

    void mocIncludesFindsAndAddsWhatIsMissing()
    {
        // The tree is deleted when the test function returns, also after a failed check.
        QTemporaryDir root;
        const QString src = root.filePath(QStringLiteral("src"));
        QVERIFY(writeFile(src + QStringLiteral("/App/Signals.h"), "class Signals : public QObject {\n    Q_OBJECT\n};\n"));
        QVERIFY(writeFile(src + QStringLiteral("/App/Signals.cpp"), "#include \"App/Signals.h\"\n"));
        // A class of a source's own, a mention in a comment, a header without a source, a module.
        QVERIFY(writeFile(src + QStringLiteral("/App/Local.cpp"), "class Local : public QObject {\n    Q_OBJECT\n};"));
        // The macro's name stands in a comment here, so Plain.cpp must be neither reported nor
        // changed.
        QVERIFY(writeFile(src + QStringLiteral("/App/Plain.h"), "// not a Q_OBJECT here\nstruct Plain {};\n"));
        QVERIFY(writeFile(src + QStringLiteral("/App/Plain.cpp"), "#include \"App/Plain.h\"\n"));
        QVERIFY(writeFile(src + QStringLiteral("/App/HeaderOnly.h"), "struct HeaderOnly {\n    Q_GADGET\n};\n"));
        // This pair has the same shape as Signals, a class with the macro and a source without the
        // include, yet the report below must leave it out: the folder under Platform/Modules makes
        // the difference.
        QVERIFY(writeFile(src + QStringLiteral("/Platform/Modules/Ocr/Module.h"), "class Module {\n    Q_OBJECT\n};\n"));
        QVERIFY(writeFile(src + QStringLiteral("/Platform/Modules/Ocr/Module.cpp"), "#include \"Module.h\"\n"));

        const QStringList checkRoot{QStringLiteral("--check"), QStringLiteral("--root"), root.path()};
        const Run before = run(mocIncludes, checkRoot);
        // Exactly 1 tells "something was found" apart from the -1 of a script that did not run.
        QCOMPARE(before.status, 1);
        // Sorted because the order in which the script walks the folders is not part of the
        // expectation.
        QStringList reported = before.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        reported.sort();
        QCOMPARE(reported, (QStringList{
                               QStringLiteral("src/App/Local.cpp: lacks #include \"Local.moc\" (run scripts/moc-includes)"),
                               QStringLiteral("src/App/Signals.cpp: lacks #include \"moc_Signals.cpp\" (run scripts/moc-includes)"),
                           }));
        // With --check the script may report but must not write.
        QVERIFY(readFile(src + QStringLiteral("/App/Signals.cpp")) == "#include \"App/Signals.h\"\n");

        QCOMPARE(run(mocIncludes, {QStringLiteral("--root"), root.path()}).status, 0);
        QCOMPARE(readFile(src + QStringLiteral("/App/Signals.cpp")),
                 QByteArray("#include \"App/Signals.h\"\n#include \"moc_Signals.cpp\"\n"));
        // Local.cpp was written without a final line break, so the script has to end the last line
        // before it appends. Otherwise the include would land behind "};" on the same line.
        QCOMPARE(readFile(src + QStringLiteral("/App/Local.cpp")),
                 QByteArray("class Local : public QObject {\n    Q_OBJECT\n};\n#include \"Local.moc\"\n"));
        QCOMPARE(readFile(src + QStringLiteral("/App/Plain.cpp")), QByteArray("#include \"App/Plain.h\"\n"));
        QCOMPARE(readFile(src + QStringLiteral("/Platform/Modules/Ocr/Module.cpp")), QByteArray("#include \"Module.h\"\n"));
        // Run again, it changes nothing and the check passes.
        QCOMPARE(run(mocIncludes, {QStringLiteral("--root"), root.path()}).status, 0);
        QCOMPARE(readFile(src + QStringLiteral("/App/Signals.cpp")),
                 QByteArray("#include \"App/Signals.h\"\n#include \"moc_Signals.cpp\"\n"));
        const Run after = run(mocIncludes, checkRoot);
        QCOMPARE(after.status, 0);
        QCOMPARE(after.output, QString());
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(BuildLayoutTest)
#include "tst_BuildLayout.moc"
