#pragma once

// The poster face that takes dropped picture files: a prompt, or the chosen
// poster drawn by a preview.

#include "screens/planning/PosterChoice.h"

#include <QWidget>

#include <optional>

class QNetworkAccessManager;
class QStackedLayout;

namespace vundel {

class PictureIntake;
class PosterPreview;

class PosterTile : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool dropTargeted READ dropTargeted NOTIFY dropTargetedChanged)

public:
    enum class Look {
        /// The new-session form's tile: a button on the card colour; its
        /// border turns accent and dashed while a drag hovers.
        form,
        /// The poster picker's tile: a faint fill, not clickable; a dashed
        /// accent border only while a drag hovers.
        picker,
    };

    PosterTile(QNetworkAccessManager* network, Look look, QWidget* prompt, bool fill,
               QWidget* parent = nullptr);

    /// Shows the preview of the choice, or the prompt without one.
    void setShown(const std::optional<PosterChoice>& choice);
    PosterPreview* preview() const { return m_preview; }
    bool showsPreview() const;
    bool dropTargeted() const { return m_dropTargeted; }

    /// Dropped files, and the files the screen's picker chooses for this
    /// tile, once they decode.
    PictureIntake* intake() const { return m_intake; }
    /// As a drop of these files: true when the first reads as a picture;
    /// `intake()` then reports whether it decodes.
    bool dropFiles(const QList<QUrl>& urls);

signals:
    void clicked();
    void dropTargetedChanged(bool targeted);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDropTargeted(bool targeted);

    Look m_look;
    QStackedLayout* m_stack;
    QWidget* m_prompt;
    PosterPreview* m_preview;
    PictureIntake* m_intake;
    QWidget* m_border = nullptr;
    bool m_dropTargeted = false;
};

} // namespace vundel
