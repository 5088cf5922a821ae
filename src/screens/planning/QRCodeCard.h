#pragma once

// The performer's QR code and business code: shown, copied, saved, shared and replaced.

#include "api/Loadable.h"
#include "model/Clock.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"
#include "ui/Theme.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <optional>

class QDialog;
class QFileDialog;
class QMimeData;
class QMessageBox;
class QPushButton;
class QStackedWidget;

namespace vundel {

class ErrorText;
class PlanningService;
class ReloadingTask;
class SkeletonBlock;
class StyledLabel;

/// Draws a QR picture sharp (no interpolation), scaled to fit on white;
/// it can be dragged out of the window as a picture.
class QRPicture : public QWidget {
    Q_OBJECT

public:
    explicit QRPicture(QWidget* parent = nullptr);
    void setPicture(const QImage& picture, const QByteArray& png);
    const QImage& picture() const { return m_picture; }
    /// The drag's data: the PNG bytes and the picture.
    QMimeData* dragData() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QByteArray m_png;
    QPoint m_pressAt;
    bool m_pressed = false;
};

/// Built from the shared objects alone; loads and caches its own data. The
/// card starts from the cache ("qr", "qr-png"), so it shows at once and
/// offline. `manage` adds Save, Copy, Share and Replace; `row` is the
/// compact layout with a 96 px thumbnail that opens the full-size view.
class QRCodeCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCopiedMs = 2000;
    static constexpr auto kShareTitle = "VUNDEL QR code";
    /// The sides the picture is shown at: on the card, in the row, full size.
    static constexpr int kCardSide = 200;
    static constexpr int kRowSide = 96;
    static constexpr int kFullSide = 420;

    explicit QRCodeCard(const AppContext& context, bool manage = false, bool row = false,
                        QWidget* parent = nullptr);
    ~QRCodeCard() override;

    /// A six-character code as two groups of three; any other unchanged.
    static QString formattedCode(const QString& code);
    /// Whether e-mail sharing is offered on this desktop (xdg-email).
    static bool canShare();

    bool manage() const { return m_manage; }
    bool isRow() const { return m_row; }
    /// The app's one QR state, which every card shows.
    const Loadable<PerformerQr>& qr() const;
    const std::optional<QByteArray>& png() const;
    bool pictureDecodes() const { return !shownPicture().isNull(); }
    bool copied() const { return m_copied; }
    bool isBusy() const;
    QString errorMessage() const;
    QString shownCode() const;
    bool showsSkeleton() const;

    void copyCode();
    void copyImage();
    QFileDialog* saveImage();
    /// Opens the mail client with the picture attached; false when not offered.
    bool shareByEmail();
    QMessageBox* askReplace();
    /// The replacement itself (the confirmation's "Replace code").
    void replace();
    QDialog* showFullSize();

    QPushButton* saveButton() const { return m_save; }
    QPushButton* copyImageButton() const { return m_copyImage; }
    QPushButton* shareButton() const { return m_share; }
    QPushButton* replaceButton() const { return m_replace; }
    QPushButton* copyCodeButton() const { return m_copyCode; }
    QPushButton* thumbnailButton() const { return m_thumbnail; }
    QRPicture* picture() const { return m_pictureView; }
    ReloadingTask* reloading() const { return m_reload; }

signals:
    void changed();
    void replaceFinished(bool ok);

private:
    QCoro::Task<void> load(CancelToken cancel);
    /// The picture decoded for a view of `side` by `side` pixels on this
    /// card's screen; null while it is being decoded.
    QImage shownPicture(int side) const;
    QImage shownPicture() const;
    void replaceFinishedHere(bool ok, const std::exception_ptr& error);
    void setCopied(bool copied);
    void sync();
    QWidget* codeBlock(TextStyle style, bool centred);

    AppContext m_context;
    bool m_manage;
    bool m_row;
    QPointer<PlanningService> m_service;
    /// This card asked for the replacement that runs: its failure shows here.
    bool m_replacing = false;
    bool m_copied = false;
    std::exception_ptr m_error;
    Timer m_copiedTimer;

    QStackedWidget* m_pictureArea = nullptr;
    QRPicture* m_pictureView = nullptr;
    ErrorText* m_loadError = nullptr;
    SkeletonBlock* m_skeleton = nullptr;
    QPushButton* m_thumbnail = nullptr;
    QWidget* m_codeBox = nullptr;
    StyledLabel* m_code = nullptr;
    QPushButton* m_copyCode = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_copyImage = nullptr;
    QPushButton* m_share = nullptr;
    QPushButton* m_replace = nullptr;
    ErrorText* m_errorText = nullptr;
    QPointer<QDialog> m_fullSize;
    QPointer<QRPicture> m_fullPicture;
    ReloadingTask* m_reload = nullptr;
    ScreenLife m_life{this};
};

} // namespace vundel
