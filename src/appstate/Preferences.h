#pragma once

// The user's own choices that several parts of the window share, kept in the
// application's settings.

#include <QObject>
#include <QString>

#include <memory>

class QSettings;

namespace vundel {

/// One object per application: every view that shows a preference reads it here and
/// hears of a change made anywhere at once.
class Preferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hideBalance READ hideBalance WRITE setHideBalance NOTIFY hideBalanceChanged)
public:
    static constexpr char kHideBalanceKey[] = "home.hideBalance";

    /// The application's settings (organisation and application name).
    explicit Preferences(QObject* parent = nullptr);
    /// An INI file of its own, so tests leave the user's settings alone.
    explicit Preferences(const QString& fileName, QObject* parent = nullptr);
    ~Preferences() override;

    /// The balance shows as dots on the home screen and in the tray panel; false when never set.
    bool hideBalance() const { return m_hideBalance; }
    /// Stored at once; notifies only on change.
    void setHideBalance(bool hide);
    void toggleHideBalance() { setHideBalance(!m_hideBalance); }

signals:
    void hideBalanceChanged(bool hide);

private:
    std::unique_ptr<QSettings> m_settings;
    bool m_hideBalance = false;
};

} // namespace vundel
