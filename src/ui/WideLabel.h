#pragma once

// A button whose title, with an optional symbol, spans its container.

#include <QPushButton>

#include <optional>

namespace vundel {

/// A push button that takes all the width offered with its content centred.
/// Bordered by default; prominent draws it filled with the accent colour.
class WideLabel : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString systemImage READ systemImage WRITE setSystemImage NOTIFY systemImageChanged)
    Q_PROPERTY(bool prominent READ isProminent WRITE setProminent NOTIFY prominentChanged)

public:
    enum class ControlSize { regular, large };

    explicit WideLabel(const QString& title, const QString& systemImage = {},
                       QWidget* parent = nullptr);
    /// A large button of a panel's or a screen's action row, as wide as its title.
    static WideLabel* actionButton(const QString& title, bool prominent, QWidget* parent = nullptr);

    QString title() const { return text(); }
    void setTitle(const QString& title);
    QString systemImage() const { return m_systemImage; }
    /// An empty name shows the title alone.
    void setSystemImage(const QString& name);
    bool isProminent() const { return m_prominent; }
    void setProminent(bool prominent);
    ControlSize controlSize() const { return m_controlSize; }
    void setControlSize(ControlSize size);

    QSize sizeHint() const override;

signals:
    void titleChanged(const QString& title);
    void systemImageChanged(const QString& name);
    void prominentChanged(bool prominent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshIcon();
    QColor inkColor() const;

    QString m_systemImage;
    bool m_prominent = false;
    ControlSize m_controlSize = ControlSize::regular;
};

} // namespace vundel
