#pragma once

#include <QString>

#include <memory>

// What the build says about this copy of the application: the addresses of the account service
// and the managed cloud gateway it was built for, its version and build number, and where its
// executable is. The account service's address is also the one portal trusted with a password,
// so nothing at run time can change it; tests install another one for their own scope.
struct BuildInfo {
    QString accountPortalURL;
    QString cloudGatewayURL;
    QString shortVersion;
    QString buildVersion;
    QString bundlePath;

    // The installed override, else the build's own values. Safe from any thread.
    static BuildInfo current();
    // The build's own values, whatever is installed.
    static BuildInfo builtIn();

    // Makes `info` the current one until it goes out of scope, then puts back what was current
    // before; nested overrides end in the reverse order of their start. For tests; the product
    // never installs one.
    class Override {
    public:
        explicit Override(BuildInfo info);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        std::shared_ptr<const BuildInfo> m_previous;
    };

    bool operator==(const BuildInfo&) const = default;
};
