#pragma once

// A round avatar: the person's picture, else the first character of the name.

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;

namespace vundel {

/// Pictures are fetched only from absolute http(s) addresses with a host,
/// through the remote picture loader of the access manager it is given, as
/// plain requests without any credentials. Until a picture arrives, and when there is none, the
/// initial shows on a circle tinted with the accent colour.
class AvatarView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int avatarSize READ avatarSize WRITE setAvatarSize NOTIFY avatarSizeChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY hasPictureChanged)

public:
    AvatarView(QNetworkAccessManager* network, const QString& url, const QString& name, int size,
               QWidget* parent = nullptr);
    ~AvatarView() override;

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    QString name() const { return m_name; }
    void setName(const QString& name);
    int avatarSize() const { return m_size; }
    void setAvatarSize(int size);

    bool hasPicture() const { return !m_picture.isNull(); }
    /// The first character of the name (a whole grapheme), upper-cased.
    QString initial() const;
    /// Whether a download is under way.
    bool isLoading() const { return m_loading; }

    /// The address a picture may be fetched from, or an empty URL.
    static QUrl pictureSource(const QString& url);
    static QString initialOf(const QString& name);

    QSize sizeHint() const override { return QSize(m_size, m_size); }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void urlChanged(const QString& url);
    void nameChanged(const QString& name);
    void avatarSizeChanged(int size);
    void hasPictureChanged(bool hasPicture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void setPicture(const QImage& picture);

    QPointer<QNetworkAccessManager> m_network;
    QString m_url;
    QString m_name;
    int m_size;
    // Moves on every new address: a picture for an older one is dropped.
    quint64 m_generation = 0;
    bool m_loading = false;
    QImage m_picture;
};

} // namespace vundel
