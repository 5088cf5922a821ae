/*
 * Holds the window's navigation state and changes it through setters that signal only on a real
 * change. A tapped path goes through open, which picks a section and perhaps one page; the hash
 * functions follow the equality of sections and destinations.
 */
#include "appstate/Router.h"

#include <QHashFunctions>
#include <QRegularExpression>

namespace vundel {

void Router::setSection(const Section& section) {
    if (m_section == section)
        return;
    // Both in place before anyone hears: no observer may see the new section
    // holding the old section's pages.
    m_section = section;
    const bool hadPages = !m_path.isEmpty();
    m_path.clear();
    emit sectionChanged();
    if (hadPages)
        emit pathChanged();
}

void Router::setPath(const QList<Destination>& path) {
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
}

void Router::setShowNewSession(bool show) {
    if (m_showNewSession == show)
        return;
    m_showNewSession = show;
    emit showNewSessionChanged();
}

void Router::setLiveSessionId(const std::optional<QString>& id) {
    if (m_liveSessionId == id)
        return;
    m_liveSessionId = id;
    emit liveSessionIdChanged();
}

// No comparison here: pushing the same destination twice gives two pages.
void Router::push(const Destination& destination) {
    m_path.push_back(destination);
    emit pathChanged();
}

void Router::open(const QString& path, const std::optional<Session>& liveSession) {
    setShowNewSession(false);
    if (path.startsWith(u"/earnings")) {
        setSection(Section::earnings());
        return;
    }
    static const QString sessions = QStringLiteral("/sessions/");
    if (!path.startsWith(sessions))
        return;
    QString id = path.mid(sessions.size());
    // The id ends at the next slash or question mark: "/sessions/42?from=push" and
    // "/sessions/42/tips" both give "42".
    const qsizetype cut = id.indexOf(QRegularExpression(QStringLiteral("[/?]")));
    if (cut >= 0)
        id.truncate(cut);
    if (id.isEmpty())
        return;
    if (liveSession && liveSession->id == id) {
        // The id is set before the section, so whoever hears sectionChanged already finds the
        // right session.
        setLiveSessionId(id);
        setSection(Section::live());
        return;
    }
    // The section comes first because changing it clears the path; the other way round the page
    // would be lost.
    setSection(Section::history());
    setPath({Destination::session(id)});
}

void Router::reset() {
    setSection(Section::home());
    // Needed although setSection clears pages: when home is already the section, that call returns
    // early and keeps them.
    setPath({});
    setShowNewSession(false);
    setLiveSessionId(std::nullopt);
}

size_t qHash(Router::SettingsPage page, size_t seed) {
    return ::qHash(int(page), seed);
}

size_t qHash(const Router::Section& section, size_t seed) {
    seed = ::qHash(int(section.kind), seed);
    // The page counts only for settings, as in operator==, because equal values must hash alike.
    if (section.kind == Router::Section::Kind::settings)
        seed = qHash(section.page, seed);
    return seed;
}

size_t qHash(const Router::Destination& destination, size_t seed) {
    seed = ::qHash(int(destination.kind), seed);
    if (destination.kind == Router::Destination::Kind::settings)
        return qHash(destination.page, seed);
    return ::qHash(destination.id, seed);
}

} // namespace vundel
