#pragma once

// A remote picture filling a small rounded frame; the tinted frame stays
// while the picture loads or when it cannot be loaded.

#include <QWidget>

#include <optional>

namespace vundel {

class PictureCache;

class PictureFrame : public QWidget {
    Q_OBJECT

public:
    PictureFrame(PictureCache* pictures, QSize size, int radius, QWidget* parent = nullptr);

    /// Hidden without an address that parses.
    void setUrl(const std::optional<QString>& url);
    const std::optional<QString>& url() const { return m_url; }
    bool hasPicture() const;

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize shownSize() const;

private:
    PictureCache* m_pictures;
    QSize m_size;
    int m_radius;
    std::optional<QString> m_url;
};

} // namespace vundel
