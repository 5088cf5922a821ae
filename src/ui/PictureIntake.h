#pragma once

// Where a screen takes the pictures the user drops or picks for one place
// (a poster, a profile picture, a cover): each file is decoded whole off the
// window's thread before the screen sees it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <exception>

class QFileDialog;
class QWidget;

namespace vundel {

/// Only the latest file counts: a check that ends after a later drop or pick
/// started is dropped, whichever of them ends first.
class PictureIntake : public QObject {
    Q_OBJECT

public:
    /// `shownIn` shows the picture: files decode at its size, as its preview
    /// would. It is also the parent.
    explicit PictureIntake(QWidget* shownIn);

    /// Checks the bytes; `taken` or `refused` follows.
    void check(QByteArray bytes);
    /// Reads and checks a chosen file; one that cannot be read does nothing,
    /// as a cancelled choice does.
    void checkFile(const QString& path);
    /// A drop of these files: false when it is refused at once (the first
    /// file is no picture or cannot be read), and nothing follows; else the
    /// first file is checked.
    bool drop(const QList<QUrl>& urls);
    /// Opens the picture dialog (window-modal on `parent`); the chosen file
    /// is checked.
    QFileDialog* pick(QWidget* parent, const QString& title);

    bool isChecking() const { return m_checking; }

signals:
    void taken(const QByteArray& bytes);
    /// The file does not decode: the image error.
    void refused(const std::exception_ptr& error);
    void checkingChanged(bool checking);

private:
    static QCoro::Task<void> run(QPointer<PictureIntake> self, quint64 serial, QByteArray bytes);
    void setChecking(bool checking);

    QWidget* m_shownIn;
    quint64 m_serial = 0;
    bool m_checking = false;
};

} // namespace vundel
