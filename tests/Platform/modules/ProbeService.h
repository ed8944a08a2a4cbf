#pragma once

#include <QString>

#include <string_view>

// A service that only the module loader's test module implements.
class ProbeService {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.test.ProbeService/1";
    virtual ~ProbeService() = default;
    virtual QString answer() const = 0;
};

// An interface the test module does not provide.
class UnprovidedService {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.test.Unprovided/1";
    virtual ~UnprovidedService() = default;
};
