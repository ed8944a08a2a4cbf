#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// Hands files to the user's desktop: open one in its default application, or show it in the file
// manager. Both only ask; what the desktop then does is its own business.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Whether the request could be made (a default application was found and started).
    virtual bool open(const QString& path) = 0;
    // Shows the file selected in the file manager, or opens its folder when no file manager
    // takes such requests.
    virtual bool reveal(const QString& path) = 0;
};

// Through xdg-open (QDesktopServices) and the session bus's org.freedesktop.FileManager1.
class LinuxDesktop final : public Desktop {
public:
    bool open(const QString& path) override;
    bool reveal(const QString& path) override;
};

// Records what it was asked to do.
class FakeDesktop final : public Desktop {
public:
    bool open(const QString& path) override
    {
        opened << path;
        return answer;
    }
    bool reveal(const QString& path) override
    {
        revealed << path;
        return answer;
    }

    QStringList opened;
    QStringList revealed;
    bool answer = true;
};

} // namespace Platform
