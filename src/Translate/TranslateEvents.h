#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// What a translation tells the account services, which sit above this layer: the characters the
// managed cloud translated, that a translation succeeded, and each status the gateway answered a
// request made with a token. The account services install the receivers when the application
// object is made (App/LayerEvents); an event nobody receives is dropped.
namespace TranslateEvents {

struct Receivers {
    std::function<void(qint64 characters)> cloudUsage;
    std::function<void()> translationSucceeded;
    std::function<void(int status, const QString& token)> gatewayStatus;
};

void install(Receivers receivers);

void cloudUsage(qint64 characters);
void translationSucceeded();
void gatewayStatus(int status, const QString& token);

} // namespace TranslateEvents
