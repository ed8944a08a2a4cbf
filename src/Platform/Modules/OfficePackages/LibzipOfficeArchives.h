#pragma once

#include "Platform/OfficeArchives.h"

namespace Platform {

// Office packages through libzip: the central directory is read on opening, members are inflated
// in chunks into memory, and nothing runs as a child process or touches the disk.
class LibzipOfficeArchives : public OfficeArchives {
public:
    std::variant<std::unique_ptr<Archive>, Failure> open(const QString& path) const override;
};

} // namespace Platform
