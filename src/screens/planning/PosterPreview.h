#pragma once

// Draws one poster choice: a remote earlier poster, or the picked picture.

#include "screens/planning/PosterChoice.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QNetworkAccessManager;

namespace vundel {

class SkeletonBlock;

/// `fill` scales the picture to cover the space (the caller clips);
/// otherwise it fits inside. A remote poster shows a skeleton while it
/// loads, when it fails and when its address is refused; a picked picture
/// that does not decode draws nothing.
class PosterPreview : public QWidget {
    Q_OBJECT

public:
    PosterPreview(QNetworkAccessManager* network, const PosterChoice& choice, bool fill,
                  QWidget* parent = nullptr);

    const PosterChoice& choice() const { return m_choice; }
    void setChoice(const PosterChoice& choice);
    bool fill() const { return m_fill; }
    const QImage& picture() const { return m_picture; }
    bool showsSkeleton() const;
    /// Clips the picture to a rounded rectangle.
    void setCornerRadius(qreal radius);

    QSize sizeHint() const override { return QSize(320, 200); }

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    /// Decodes or fetches the choice for the size shown now.
    void fetch(quint64 generation);
    /// The size to decode for, covering the view; invalid (up to the cap)
    /// while the view has no size of its own yet.
    QSize wantedSize() const;
    void setPicture(const QImage& picture);
    QCoro::Task<void> decodePhoto(QByteArray bytes, quint64 generation);

    QNetworkAccessManager* m_network;
    PosterChoice m_choice;
    bool m_fill;
    QImage m_picture;
    SkeletonBlock* m_skeleton;
    quint64 m_generation = 0;
    /// What the picture in hand was asked for.
    QSize m_requested;
    qreal m_radius = 0;
};

} // namespace vundel
