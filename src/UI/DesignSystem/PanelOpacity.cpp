/*
 * Supplies the stored panel opacity and limits it to the range panels draw at. One shared source
 * sits in a function-local static, created on first request unless another was installed before.
 */
#include "UI/DesignSystem/PanelOpacity.h"

#include "Util/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<PanelOpacitySource>& installed()
{
    static std::shared_ptr<PanelOpacitySource> source;
    return source;
}

} // namespace

double PanelOpacitySource::effectiveOpacity(double stored)
{
    // NaN compares false with everything, so it would pass through both limits below.
    if (std::isnan(stored))
        return 1.0;
    // A stored 0.3 gives 0.65 and 1.4 gives 1.0.
    return std::max(std::min(stored, 1.0), 0.65);
}

std::shared_ptr<PanelOpacitySource> PanelOpacitySource::shared()
{
    auto& source = installed();
    if (!source)
        source = std::make_shared<UserDefaultsPanelOpacitySource>();
    return source;
}

void PanelOpacitySource::setShared(std::shared_ptr<PanelOpacitySource> source)
{
    // Holders of the earlier source keep it; installing null makes the next shared() call build
    // the default again.
    installed() = std::move(source);
}

UserDefaultsPanelOpacitySource::UserDefaultsPanelOpacitySource(QObject* parent)
    : PanelOpacitySource(parent)
{
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString& changedKey) {
        if (changedKey == QLatin1String(key))
            Q_EMIT changed();
    });
}

double UserDefaultsPanelOpacitySource::storedValue() const
{
    return UserDefaults::standard().doubleValue(QString::fromLatin1(key)).value_or(defaultValue);
}
#include "moc_PanelOpacity.cpp"
