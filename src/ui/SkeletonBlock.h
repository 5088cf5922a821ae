#pragma once

// One rounded grey bar of a loading placeholder.

#include <QWidget>

#include <optional>

namespace vundel {

/// Fixed height; a fixed width, or as wide as the space offered when none is
/// given. Breathes with the shared skeleton pulse while it can be seen.
class SkeletonBlock : public QWidget {
    Q_OBJECT

public:
    SkeletonBlock(std::optional<int> width, int height, qreal radius, QWidget* parent = nullptr);
    ~SkeletonBlock() override;

    std::optional<int> fixedBlockWidth() const { return m_width; }
    int blockHeight() const { return m_height; }
    qreal radius() const { return m_radius; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> m_width;
    int m_height;
    qreal m_radius;
};

} // namespace vundel
