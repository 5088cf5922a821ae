/*
 * Shows up to two centred lines, one for the connection or pause and one for the venue. set()
 * works out both texts through statusText() and venueText() and hides the row that has none.
 * shownStatus() and shownVenue() read the result back from the widgets, so they give none before
 * the first set().
 */
#include "screens/session/LiveHeader.h"

#include "model/TextFormatting.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace vundel {

namespace {

// Looks its colour up at each paint, so it follows a palette change without keeping any state.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::yellowColor(palette()));
        p.drawEllipse(rect());
    }
};

} // namespace

LiveHeader::LiveHeader(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_statusRow = new QWidget(this);
    auto* status = new QHBoxLayout(m_statusRow);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(6);
    // This stretch and the equal one after the label keep dot and text centred as a group.
    status->addStretch(1);
    status->addWidget(new Dot(m_statusRow));
    m_status = new StyledLabel({}, TextStyle::subheadline, Theme::Ink::yellow, m_statusRow);
    m_status->setWeight(QFont::Medium);
    m_status->setTextFormat(Qt::PlainText);
    status->addWidget(m_status);
    status->addStretch(1);
    layout->addWidget(m_statusRow);

    m_venueRow = new QWidget(this);
    auto* venue = new QHBoxLayout(m_venueRow);
    venue->setContentsMargins(0, 0, 0, 0);
    venue->setSpacing(4);
    venue->addStretch(1);
    auto* pin =
        new SymbolView(QStringLiteral("mappin.and.ellipse"), TextStyle::subheadline, m_venueRow);
    pin->setInk(Theme::Ink::secondary);
    venue->addWidget(pin);
    m_venue = new StyledLabel({}, TextStyle::subheadline, Theme::Ink::secondary, m_venueRow);
    // Names come from the venue's record; plain text keeps angle brackets in them from being read
    // as markup.
    m_venue->setTextFormat(Qt::PlainText);
    venue->addWidget(m_venue);
    venue->addStretch(1);
    layout->addWidget(m_venueRow);
    // Until the first set() the labels are empty, and the dot and the pin would otherwise stand
    // alone.
    m_statusRow->hide();
    m_venueRow->hide();
}

// The order is a priority: a paused session whose socket is reconnecting reads "Reconnecting…",
// and the pause shows again once the status is neither of the two. A session that is not paused
// then gives none.
std::optional<QString> LiveHeader::statusText(const Session& session, LiveSocket::Status status) {
    if (status == LiveSocket::Status::connecting)
        return QStringLiteral("Connecting…");
    if (status == LiveSocket::Status::reconnecting)
        return QStringLiteral("Reconnecting…");
    if (session.state == SessionState::paused) {
        // The time is optional, so it is checked before it is read; without it the line is just
        // "Paused".
        if (session.pausedAt)
            return QStringLiteral("Paused since ") + shortTimeText(*session.pausedAt);
        return QStringLiteral("Paused");
    }
    return std::nullopt;
}

QString LiveHeader::venueText(const Venue& venue) {
    return venue.name + QStringLiteral(" · ") + venue.locationLabel;
}

void LiveHeader::set(const Session& session, LiveSocket::Status status,
                     const std::optional<Venue>& venue) {
    const std::optional<QString> text = statusText(session, status);
    m_status->setText(text.value_or(QString()));
    m_statusRow->setVisible(text.has_value());
    m_venue->setText(venue ? venueText(*venue) : QString());
    m_venueRow->setVisible(venue.has_value());
}

std::optional<QString> LiveHeader::shownStatus() const {
    // Asks for the row's own flag, so the answer does not depend on the header being on screen.
    if (m_statusRow->isHidden())
        return std::nullopt;
    return m_status->text();
}

std::optional<QString> LiveHeader::shownVenue() const {
    if (m_venueRow->isHidden())
        return std::nullopt;
    return m_venue->text();
}

} // namespace vundel
