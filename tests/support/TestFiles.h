#pragma once

// Small file helpers for tests that look at what the application left on disk.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

#include <sys/stat.h>

namespace TestFiles {

// Where a test keeps what a person looks at afterwards (screenshots, renders): the build's
// artifacts folder that CTest names in $VELTORA_TEST_ARTIFACTS, else the temporary folder.
inline QString artifactPath(const QString& name)
{
    QString dir = qEnvironmentVariable("VELTORA_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// The permission bits of a file or folder (0600, 0700, ...), 0 when it does not exist.
inline mode_t mode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file with `data`, creating its folder; false when it cannot.
inline bool write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(data) == data.size();
}

// Everything written to `file` (a std::tmpfile() standing in for standard output), then closes it.
inline QByteArray readAndClose(std::FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return bytes;
}

} // namespace TestFiles
