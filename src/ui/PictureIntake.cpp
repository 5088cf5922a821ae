/*
 * Passes a dropped, picked or named picture to a coroutine that decodes it and reports the outcome
 * by signal. `drop`, `checkFile` and the callback of `pick` end in `check`, which takes a new
 * serial, turns the checking state on and starts `run`.
 */
#include "ui/PictureIntake.h"

#include "ui/ImageTools.h"
#include "ui/Logging.h"

#include <QFileDialog>
#include <QWidget>

#include <optional>

namespace vundel {

PictureIntake::PictureIntake(QWidget* shownIn) : QObject(shownIn), m_shownIn(shownIn) {}

void PictureIntake::check(QByteArray bytes) {
    const quint64 serial = ++m_serial;
    setChecking(true);
    run(QPointer<PictureIntake>(this), serial, std::move(bytes));
}

void PictureIntake::checkFile(const QString& path) {
    if (std::optional<QByteArray> bytes = ImageTools::readImageFile(path))
        check(std::move(*bytes));
    else
        qCWarning(lcUi) << "chosen file not read";
}

bool PictureIntake::drop(const QList<QUrl>& urls) {
    std::optional<QByteArray> bytes = ImageTools::readDroppedImage(urls);
    if (!bytes)
        return false;
    check(std::move(*bytes));
    return true;
}

QFileDialog* PictureIntake::pick(QWidget* parent, const QString& title) {
    QPointer<PictureIntake> self(this);
    return ImageTools::pickImageFile(parent, title, [self](QByteArray bytes) {
        if (self)
            self->check(std::move(bytes));
    });
}

// Static with a guarded pointer, since the object may be destroyed while the coroutine waits;
// `bytes` is held by value for the same reason.
QCoro::Task<void> PictureIntake::run(QPointer<PictureIntake> self, quint64 serial,
                                     QByteArray bytes) {
    const QSize shown = self->m_shownIn->size();
    // Kept until after the serial test, so an outdated check drops its failure as silently as its
    // success.
    std::exception_ptr error;
    try {
        co_await ImageTools::checkPicture(bytes, shown);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || serial != self->m_serial)
        co_return;
    // Cleared before the result goes out, so a slot that starts another check leaves the state on.
    self->setChecking(false);
    if (error)
        emit self->refused(error);
    else
        emit self->taken(bytes);
}

void PictureIntake::setChecking(bool checking) {
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged(checking);
}

} // namespace vundel
