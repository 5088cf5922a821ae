/*
 * Keeps the hide-balance choice in memory, read from the settings once at construction, so getters
 * never go back to the store.
 */
#include "appstate/Preferences.h"

#include <QSettings>

namespace vundel {

Preferences::Preferences(QObject* parent)
    : QObject(parent), m_settings(std::make_unique<QSettings>()) {
    m_hideBalance = m_settings->value(QLatin1String(kHideBalanceKey), false).toBool();
}

Preferences::Preferences(const QString& fileName, QObject* parent)
    : QObject(parent), m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {
    m_hideBalance = m_settings->value(QLatin1String(kHideBalanceKey), false).toBool();
}

Preferences::~Preferences() = default;

void Preferences::setHideBalance(bool hide) {
    if (hide == m_hideBalance)
        return;
    // The field and the store are both updated before the signal, so a listener that reads either
    // finds the new value.
    m_hideBalance = hide;
    m_settings->setValue(QLatin1String(kHideBalanceKey), hide);
    emit hideBalanceChanged(hide);
}

} // namespace vundel
