#pragma once

// The poster tile of the poster editor: drop target, "Upload…" and "Your posters".

#include "api/Cancellation.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "screens/planning/PosterChoice.h"
#include "screens/planning/PosterGallery.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class QFileDialog;

namespace vundel {

class PosterTile;
class WideLabel;

/// Reports by changing its choice: `photo` after a picked or dropped file
/// that decodes, `existing` after a pick in the gallery; it never clears the
/// choice itself. A file that does not decode leaves the choice and is
/// reported by `pictureRefused`. The earlier posters load each time it is
/// shown.
class PosterPicker : public QWidget {
    Q_OBJECT

public:
    PosterPicker(const AppContext& context, std::optional<QString> currentURL,
                 QWidget* parent = nullptr);
    ~PosterPicker() override;

    const std::optional<PosterChoice>& choice() const { return m_choice; }
    /// Notifies only on a change.
    void setChoice(const std::optional<PosterChoice>& choice);
    bool isBusy() const { return m_busy; }
    /// Disables the buttons; drops are still taken.
    void setBusy(bool busy);
    const std::optional<QString>& currentURL() const { return m_currentURL; }
    void setCurrentURL(const std::optional<QString>& url);

    /// "Upload new…" once a poster is chosen or the session has one, else "Upload…".
    QString uploadTitle() const;
    const QList<PastPoster>& posters() const { return m_posters; }

    PosterTile* tile() const { return m_tile; }
    WideLabel* uploadButton() const { return m_upload; }
    WideLabel* galleryButton() const { return m_galleryButton; }
    QFileDialog* openImporter();
    PosterGallery* openGallery();
    PosterGallery* gallery() const { return m_gallery; }
    void pickFromGallery(const QString& url);

signals:
    void choiceChanged();
    void postersChanged();
    void pictureRefused(const std::exception_ptr& error);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<void> loadPosters(CancelToken cancel);
    void sync();

    AppContext m_context;
    std::optional<QString> m_currentURL;
    std::optional<PosterChoice> m_choice;
    bool m_busy = false;
    QList<PastPoster> m_posters;
    PosterTile* m_tile;
    WideLabel* m_upload;
    WideLabel* m_galleryButton;
    QPointer<PosterGallery> m_gallery;
    std::unique_ptr<CancelSource> m_loading;
    ScreenLife m_life{this};
};

} // namespace vundel
