#pragma once

#include "Platform/OfficeArchives.h"

namespace Platform {

// Office packages through libzip: the central directory is read on opening, members are inflated
// in chunks into memory, and nothing runs as a child process. Only writeReplaced writes, and only
// its own new file.
class LibzipOfficeArchives : public OfficeArchives {
public:
    std::variant<std::unique_ptr<Archive>, Failure> open(const QString& path) const override;
    std::optional<Failure> writeReplaced(const QString& source, const QString& destination,
                                         const QList<std::pair<QString, QByteArray>>& members) const override;
};

} // namespace Platform
