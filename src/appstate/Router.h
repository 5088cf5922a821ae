#pragma once

#include "model/Records.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vundel {

/// The navigation state of the main window: the sidebar's section, the pages
/// pushed inside it, the new-session sheet and the session the live section shows.
class Router : public QObject {
    Q_OBJECT

public:
    enum class SettingsPage {
        linkPage,
        notifications,
        venues,
        blockedFans,
        account,
        terms,
        deleteAccount
    };

    struct Section {
        enum class Kind { live, home, history, earnings, settings };
        Kind kind = Kind::home;
        SettingsPage page = SettingsPage::linkPage; // read only for `settings`

        static Section live() { return {Kind::live}; }
        static Section home() { return {Kind::home}; }
        static Section history() { return {Kind::history}; }
        static Section earnings() { return {Kind::earnings}; }
        static Section settings(SettingsPage page) { return {Kind::settings, page}; }

        friend bool operator==(const Section& a, const Section& b) {
            return a.kind == b.kind && (a.kind != Kind::settings || a.page == b.page);
        }
    };

    struct Destination {
        enum class Kind { session, venue, settings };
        Kind kind = Kind::session;
        QString id;                                 // session or venue id
        SettingsPage page = SettingsPage::linkPage; // for `settings`

        static Destination session(QString id) { return {Kind::session, std::move(id)}; }
        static Destination venue(QString id) { return {Kind::venue, std::move(id)}; }
        static Destination settings(SettingsPage page) { return {Kind::settings, {}, page}; }

        friend bool operator==(const Destination& a, const Destination& b) {
            if (a.kind != b.kind)
                return false;
            return a.kind == Kind::settings ? a.page == b.page : a.id == b.id;
        }
    };

    using QObject::QObject;

    const Section& section() const { return m_section; }
    const QList<Destination>& path() const { return m_path; }
    bool showNewSession() const { return m_showNewSession; }
    const std::optional<QString>& liveSessionId() const { return m_liveSessionId; }

    /// A new section starts at its root; the same section keeps its pages.
    void setSection(const Section& section);
    void setPath(const QList<Destination>& path);
    void setShowNewSession(bool show);
    void setLiveSessionId(const std::optional<QString>& id);
    void push(const Destination& destination);

    /// Opens the in-app path of a tapped notification. `liveSession` is the
    /// live store's live session.
    void open(const QString& path, const std::optional<Session>& liveSession);
    /// Back to the start: home, no pages, no sheet, no live session.
    void reset();

signals:
    void sectionChanged();
    void pathChanged();
    void showNewSessionChanged();
    void liveSessionIdChanged();

private:
    Section m_section;
    QList<Destination> m_path;
    bool m_showNewSession = false;
    std::optional<QString> m_liveSessionId;
};

size_t qHash(Router::SettingsPage page, size_t seed = 0);
size_t qHash(const Router::Section& section, size_t seed = 0);
size_t qHash(const Router::Destination& destination, size_t seed = 0);

} // namespace vundel
