#pragma once

// A picture of the public link page as fans see it now, in the page's theme.

#include "model/LinkPageRecords.h"
#include "screens/linkpage/LinkPageTables.h"

#include <QWidget>

namespace vundel {

class PictureCache;

/// Drawn only: nothing in it reacts to clicks. It shows the page as stored on
/// the server, so it changes whenever a save hands in a new page.
class LinkPagePreview : public QWidget {
    Q_OBJECT

public:
    using Palette = LinkPagePalette;
    enum class AvatarFill { picture, tint, initial };

    static constexpr int kPadding = 20;
    static constexpr int kSpacing = 14;
    static constexpr int kRadius = 24;
    static constexpr int kAvatar = 76;

    LinkPagePreview(PictureCache* pictures, QWidget* parent = nullptr);

    void setContent(const LinkPage& page, const QString& name,
                    const std::optional<QString>& avatarUrl);
    const LinkPage& page() const { return m_page; }
    const QString& name() const { return m_name; }

    static Palette palette(const QString& theme) { return LinkPageTables::palette(theme); }
    /// The links fans see now, spotlight ones first, each group in page order.
    static QList<PerformerLink> orderedLinks(const LinkPage& page);
    /// The bio line, or nothing when the bio is only white space.
    static std::optional<QString> shownBio(const LinkPage& page);
    /// What the avatar circle holds now.
    AvatarFill avatarFill() const;
    /// The initial drawn when there is no picture address; empty for an empty name.
    QString avatarInitial() const;
    /// The accessible labels of the social icons, in page order.
    QStringList socialLabels() const;
    QString giftText() const { return QStringLiteral("Gift ") + m_name; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout;
    Layout layout(int width) const;
    /// The picture decoded for `shown` logical pixels on this screen.
    QImage picture(const std::optional<QString>& url, QSizeF shown) const;
    /// The cover fills the card, whose size follows the window: stepped.
    QSizeF coverSize() const;

    PictureCache* m_pictures;
    LinkPage m_page;
    QString m_name;
    std::optional<QString> m_avatarUrl;
};

} // namespace vundel
