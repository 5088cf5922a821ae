#include "appstate/Preferences.h"

#include <QSettings>

#include <memory>

namespace vundel {

namespace {

std::unique_ptr<QSettings> open(const QString& file) {
    return file.isEmpty() ? std::make_unique<QSettings>()
                          : std::make_unique<QSettings>(file, QSettings::IniFormat);
}

} // namespace

Preferences::Preferences(QString settingsFile, QObject* parent)
    : QObject(parent), m_settingsFile(std::move(settingsFile)) {
    m_hideBalance = open(m_settingsFile)->value(QLatin1String(kHideBalanceKey), false).toBool();
}

void Preferences::setHideBalance(bool hide) {
    if (m_hideBalance == hide)
        return;
    m_hideBalance = hide;
    open(m_settingsFile)->setValue(QLatin1String(kHideBalanceKey), hide);
    emit hideBalanceChanged(hide);
}

} // namespace vundel
