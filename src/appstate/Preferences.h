#pragma once

// The user's own choices that more than one place reads, kept between runs.

#include <QObject>
#include <QString>

namespace vundel {

/// One object for the whole app, so that every place showing a choice hears
/// when another place changes it.
class Preferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hideBalance READ hideBalance WRITE setHideBalance NOTIFY hideBalanceChanged)

public:
    static constexpr char kHideBalanceKey[] = "home.hideBalance";

    /// `settingsFile` empty: the user's own settings; else an INI file (tests).
    explicit Preferences(QString settingsFile = {}, QObject* parent = nullptr);

    /// The balance shown as "•••••• RWF", on the home screen and in the tray panel.
    bool hideBalance() const { return m_hideBalance; }
    void setHideBalance(bool hide);

signals:
    void hideBalanceChanged(bool hide);

private:
    QString m_settingsFile;
    bool m_hideBalance = false;
};

} // namespace vundel
