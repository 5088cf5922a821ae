/*
 * Builds the form for starting a session now or scheduling one, and carries the request through to
 * the service. The constructor fills the venue box from the cache, the first show loads venues and
 * past posters, and applyDefaults() then fills what is still empty from earlier sessions. A change
 * of mode, poster or busy state ends in sync(), which updates the widgets. create() copies the
 * form into a Plan for the static coroutine run(), which prepares the picture, creates the
 * session, adds poster and start, then navigates, even if the form is gone. NewSessionSheet is the
 * dialog around it.
 */
#include "screens/planning/NewSessionView.h"

#include "api/APIClient.h"
#include "api/DataCache.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "model/Graphemes.h"
#include "model/SessionOrder.h"
#include "model/TextFormatting.h"
#include "screens/common/CachedVenues.h"
#include "screens/common/Logging.h"
#include "screens/planning/NewVenueView.h"
#include "screens/planning/PosterGallery.h"
#include "screens/planning/PosterTile.h"
#include "ui/Card.h"
#include "ui/DefaultAction.h"
#include "ui/ErrorText.h"
#include "ui/GlassCircle.h"
#include "ui/HeroButtonLabel.h"
#include "ui/ImageTools.h"
#include "ui/PictureIntake.h"
#include "ui/Spinner.h"
#include "ui/Spring.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>

namespace vundel {

namespace {

/// The plain mode switch: its symbol, then its title 6 px apart (the gap of the app's other
/// labels); Qt's own button puts them 4 px apart, which with a style sheet's plain look is
/// closer still.
class ModeSwitch : public QPushButton {
public:
    static constexpr int kPadding = 6;
    static constexpr int kGap = 6;

    using QPushButton::QPushButton;

    QSize sizeHint() const override {
        const int title = fontMetrics().horizontalAdvance(text());
        // Must add up the same pieces paintEvent() lays out, or the title is cut: a 16 px symbol
        // and a 120 px title give 6 + 16 + 6 + 120 + 6 = 154.
        return QSize(kPadding + iconSize().width() + kGap + title + kPadding,
                     QPushButton::sizeHint().height());
    }
    // The layout may not squeeze the button below its full text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The base class is not asked to paint, so the disabled look has to be made here.
        if (!isEnabled())
            p.setOpacity(0.5);
        const QSize symbol = iconSize();
        const QRect symbolRect(kPadding, (height() - symbol.height()) / 2, symbol.width(),
                               symbol.height());
        icon().paint(&p, symbolRect);
        // The active group is read whatever the state, so a disabled switch keeps its colour and
        // is dimmed by the opacity alone.
        p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        p.setFont(font());
        // QRect::right() is the last pixel inside, hence the 1: with a 16 px symbol it is 21 and
        // the title starts at 28.
        const int left = symbolRect.right() + 1 + kGap;
        p.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
    }
};

/// A row of the sheet on the card plate: 18 px insets, at least 54 px high.
class FieldRow : public QWidget {
public:
    explicit FieldRow(QWidget* parent = nullptr) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(18, 8, 18, 8);
        row->setSpacing(14);
        setMinimumHeight(54);
    }
    // The cast relies on the constructor's QHBoxLayout; giving the row another kind of layout
    // would break it.
    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }
    void addSymbol(SymbolView* symbol) {
        // One width for the symbols lets the fields line up: 18 of margin, 26 of symbol and 14 of
        // spacing start them at 58.
        symbol->setFixedWidth(26);
        row()->addWidget(symbol, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Card::paintPlate(painter, QRectF(rect()), palette(), 20);
    }
};

SymbolView* rowSymbol(const QString& name) {
    return new SymbolView(name, TextStyle::title3);
}

QLineEdit* borderless(const QString& prompt) {
    // Made without a parent, because the members are built before the layouts; the layout that
    // takes the field adopts it.
    auto* field = new QLineEdit;
    field->setFrame(false);
    field->setPlaceholderText(prompt);
    field->setFont(Theme::font(TextStyle::body));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    return field;
}

QPushButton* linkButton(const QString& title, Theme::Ink ink) {
    auto* button = new QPushButton(title);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(TextStyle::callout));
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, Theme::ink(ink, p));
    button->setPalette(p);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 6px; }"));
    return button;
}

QWidget* formPrompt() {
    auto* prompt = new QWidget;
    auto* column = new QVBoxLayout(prompt);
    column->setSpacing(10);
    column->addStretch(1);
    auto* symbol = new SymbolView(QStringLiteral("photo.badge.plus"));
    symbol->setSymbolSize(34);
    symbol->setInk(Theme::Ink::secondary);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = new StyledLabel(QStringLiteral("Add poster (optional)"), TextStyle::body,
                                  Theme::Ink::secondary);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* note = new StyledLabel(QStringLiteral("Choose a picture or drop one here"),
                                 TextStyle::caption, Theme::Ink::secondary);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch(1);
    // Clicks pass through the prompt, so it does not keep them from the tile it decorates.
    prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    return prompt;
}

struct Loaded {
    std::optional<QList<Venue>> venues;
    std::optional<QList<PastPoster>> posters;
};

// A failure becomes an empty optional, so load() can await this without a try and the form works
// on without earlier posters.
QCoro::Task<std::optional<QList<PastPoster>>> fetchPosters(APIClient* api, CancelToken cancel) {
    try {
        QList<PastPoster> posters = co_await api->fetchPastPosters(cancel);
        co_return std::optional<QList<PastPoster>>(posters);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

NewSessionView::NewSessionView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_startAt(QDateTime::currentDateTime().addSecs(3600)),
      m_close(new GlassCircle(QStringLiteral("xmark"), 32)),
      m_header(new StyledLabel(QStringLiteral("Go Live"), TextStyle::title2)),
      m_title(borderless(QStringLiteral("Event title (e.g. %1)").arg(defaultTitle()))),
      m_venue(new QComboBox), m_addVenue(new QPushButton(QStringLiteral("Add venue"))),
      m_gift(borderless(QStringLiteral("Smallest gift (optional)"))),
      m_giftNote(new StyledLabel(QString(), TextStyle::footnote, Theme::Ink::secondary)),
      m_tile(new PosterTile(context.network, PosterTile::Look::form, formPrompt(), true)),
      m_earlier(linkButton(QStringLiteral("Use an earlier poster"), Theme::Ink::accent)),
      m_remove(linkButton(QStringLiteral("Remove poster"), Theme::Ink::red)),
      m_start(new QDateTimeEdit), m_tellSymbol(rowSymbol(QStringLiteral("megaphone.fill"))),
      m_tellFans(new QCheckBox(QStringLiteral("Public: tell my fans"))),
      m_scheduleNote(new StyledLabel(QString(), TextStyle::footnote, Theme::Ink::secondary)),
      m_error(new ErrorText),
      m_main(new HeroButtonLabel(QStringLiteral("Go Live Now"), QStringLiteral("record.circle"),
                                 Theme::heroRed(palette()), Qt::white)),
      m_spinner(new Spinner), m_mode(new ModeSwitch) {
    // The cached venues fill the box right away; load() replaces them once the service has
    // answered.
    m_venues = cachedVenues(m_context.cache);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* body = new QWidget;
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(28, 20, 28, 24);
    column->setSpacing(14);

    // 1. Header: the title over the whole width, the close button at its start.
    auto* headerBox = new QWidget;
    auto* headerStack = new QStackedLayout(headerBox);
    headerStack->setStackingMode(QStackedLayout::StackAll);
    m_header->setWeight(QFont::Bold);
    m_header->setAlignment(Qt::AlignCenter);
    auto* closeRow = new QWidget;
    auto* closeLayout = new QHBoxLayout(closeRow);
    closeLayout->setContentsMargins(0, 0, 0, 0);
    closeLayout->addWidget(m_close);
    closeLayout->addStretch(1);
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    headerStack->addWidget(closeRow);
    headerStack->addWidget(m_header);
    // Both widgets fill the same box, and the title on top would cover the close button and take
    // its clicks.
    closeRow->raise();
    column->addWidget(headerBox);
    column->addSpacing(-6);
    setEscapeAction(this, m_close);
    setDefaultAction(this, m_main);

    // 2. Title.
    auto* titleRow = new FieldRow;
    titleRow->addSymbol(rowSymbol(QStringLiteral("pencil")));
    titleRow->row()->addWidget(m_title, 1);
    column->addWidget(titleRow);

    // 3. Venue.
    auto* venueRow = new FieldRow;
    venueRow->addSymbol(rowSymbol(QStringLiteral("mappin.and.ellipse")));
    m_venue->setAccessibleName(QStringLiteral("Venue"));
    // The width comes from the 12 characters set below instead of the longest venue name, which
    // could push the row wider than the sheet.
    m_venue->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_venue->setMinimumContentsLength(12);
    venueRow->row()->addWidget(m_venue, 1);
    m_addVenue->setIcon(Symbols::icon(QStringLiteral("plus")));
    venueRow->row()->addWidget(m_addVenue);
    column->addWidget(venueRow);

    // 4. Smallest gift.
    auto* giftBox = new QWidget;
    auto* giftColumn = new QVBoxLayout(giftBox);
    giftColumn->setContentsMargins(0, 0, 0, 0);
    giftColumn->setSpacing(6);
    auto* giftRow = new FieldRow;
    giftRow->addSymbol(rowSymbol(QStringLiteral("gift")));
    // Only a hint to on-screen keyboards; filteredGift() is what keeps other characters out.
    m_gift->setInputMethodHints(Qt::ImhDigitsOnly);
    giftRow->row()->addWidget(m_gift, 1);
    giftRow->row()->addWidget(
        new StyledLabel(QStringLiteral("RWF"), TextStyle::body, Theme::Ink::secondary));
    giftColumn->addWidget(giftRow);
    m_giftNote->setWordWrap(true);
    m_giftNote->setContentsMargins(6, 0, 6, 0);
    giftColumn->addWidget(m_giftNote);
    column->addWidget(giftBox);

    // 5. Poster.
    auto* posterBox = new QWidget;
    auto* posterColumn = new QVBoxLayout(posterBox);
    posterColumn->setContentsMargins(0, 0, 0, 0);
    posterColumn->setSpacing(8);
    m_tile->setFixedHeight(170);
    posterColumn->addWidget(m_tile);
    // The buttons sit in a box of their own so that sync() can hide it as a whole and leave no
    // empty row in the column.
    m_posterButtons = new QWidget;
    auto* posterRow = new QHBoxLayout(m_posterButtons);
    posterRow->setContentsMargins(0, 0, 0, 0);
    posterRow->setSpacing(14);
    posterRow->addWidget(m_earlier);
    posterRow->addWidget(m_remove);
    posterRow->addStretch(1);
    posterColumn->addWidget(m_posterButtons);
    column->addWidget(posterBox);

    // 6. Schedule.
    m_schedule = new QWidget;
    auto* scheduleColumn = new QVBoxLayout(m_schedule);
    scheduleColumn->setContentsMargins(0, 0, 0, 0);
    scheduleColumn->setSpacing(14);
    auto* startRow = new FieldRow;
    startRow->addSymbol(rowSymbol(QStringLiteral("calendar")));
    startRow->row()->addWidget(new StyledLabel(QStringLiteral("Starts"), TextStyle::body));
    m_start->setAccessibleName(QStringLiteral("Starts"));
    m_start->setCalendarPopup(true);
    m_start->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + QStringLiteral(" ") +
                              shortTimeFormat(QLocale()));
    m_start->setMinimumDateTime(QDateTime::currentDateTime());
    m_start->setDateTime(m_startAt);
    startRow->row()->addWidget(m_start, 1);
    scheduleColumn->addWidget(startRow);
    auto* tellBox = new QWidget;
    auto* tellColumn = new QVBoxLayout(tellBox);
    tellColumn->setContentsMargins(0, 0, 0, 0);
    tellColumn->setSpacing(6);
    auto* tellRow = new FieldRow;
    tellRow->addSymbol(m_tellSymbol);
    // Set before toggled() is connected, so sync() does not run on a half-built form.
    m_tellFans->setChecked(true);
    tellRow->row()->addWidget(m_tellFans);
    tellRow->row()->addStretch(1);
    tellColumn->addWidget(tellRow);
    m_scheduleNote->setWordWrap(true);
    m_scheduleNote->setContentsMargins(6, 0, 6, 0);
    tellColumn->addWidget(m_scheduleNote);
    scheduleColumn->addWidget(tellBox);
    column->addWidget(m_schedule);

    // 7. Error.
    column->addWidget(m_error);

    // 8. Buttons.
    column->addSpacing(2);
    auto* mainBox = new QWidget;
    auto* mainStack = new QStackedLayout(mainBox);
    mainStack->setStackingMode(QStackedLayout::StackAll);
    mainStack->addWidget(m_main);
    auto* spinnerBox = new QWidget;
    // The spinner's box lies over the whole main button, so clicks have to pass through it.
    spinnerBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinnerLayout = new QHBoxLayout(spinnerBox);
    m_spinner->setColor(Qt::white);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    mainStack->addWidget(spinnerBox);
    spinnerBox->raise();
    m_spinner->hide();
    column->addWidget(mainBox, 0, Qt::AlignHCenter);
    m_mode->setFlat(true);
    m_mode->setCursor(Qt::PointingHandCursor);
    m_mode->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    QPalette secondary = m_mode->palette();
    secondary.setColor(QPalette::ButtonText, Theme::secondaryColor(secondary));
    m_mode->setPalette(secondary);
    column->addWidget(m_mode, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(m_close, &QAbstractButton::clicked, this, &NewSessionView::closeRequested);
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Counted in graphemes, so an emoji made of several code points counts once and is not
        // split. The setText() runs this handler again with a title within the limit, which ends
        // it.
        if (graphemeCount(text) > kTitleLimit)
            m_title->setText(firstGraphemes(text, kTitleLimit));
    });
    connect(m_gift, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString kept = filteredGift(text);
        // Setting the filtered text runs this handler a second time; filtering digits again
        // changes nothing, so it stops there.
        if (kept != text)
            m_gift->setText(kept);
        sync();
    });
    connect(m_venue, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing and refilling the box moves its index, and without this test that would
        // overwrite m_venueId before fillVenues() has looked it up.
        if (m_filling)
            return;
        const QVariant data = m_venue->itemData(index);
        // "No venue" is added without data, so its null variant stands for no choice.
        m_venueId = data.isNull() ? std::nullopt : std::optional<QString>(data.toString());
    });
    connect(m_addVenue, &QPushButton::clicked, this, [this] { openNewVenue(); });
    connect(m_tile, &PosterTile::clicked, this, [this] { openImporter(); });
    connect(m_tile->intake(), &PictureIntake::taken, this, [this](const QByteArray& bytes) {
        // A picture that decodes answers the refusal of the one before.
        if (m_error->message() == ImageTools::ImageError::text())
            setError(nullptr);
        setPoster(PosterChoice::photo(bytes));
    });
    connect(m_tile->intake(), &PictureIntake::refused, this, &NewSessionView::setError);
    connect(m_earlier, &QPushButton::clicked, this, [this] { openGallery(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { setPoster(std::nullopt); });
    connect(m_tellFans, &QCheckBox::toggled, this, &NewSessionView::sync);
    connect(m_main, &QAbstractButton::clicked, this, &NewSessionView::create);
    connect(m_mode, &QPushButton::clicked, this, [this] { setLater(!m_later); });

    fillVenues();
    sync();
}

NewSessionView::~NewSessionView() = default;

QString NewSessionView::defaultTitle() {
    // On a Friday in an English locale this is "Friday Night"; only the day follows the locale.
    return QLocale().dayName(QDate::currentDate().dayOfWeek(), QLocale::LongFormat) +
           QStringLiteral(" Night");
}

// Returns nothing for empty text, a lone sign, any other character or a number beyond 64 bits:
// "+500" gives 500, "12a" nothing. The gift field itself holds digits only, so signs matter just
// for other callers.
std::optional<qint64> NewSessionView::smallestGift(const QString& text) {
    const QString t = trimmedSpacesAndTabs(text);
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (t[0] == u'+' || t[0] == u'-')
        i = 1;
    if (i == t.size())
        return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<qint64> NewSessionView::smallestGift() const {
    return smallestGift(m_gift->text());
}

// Keeps digits up to kGiftDigits and counts only those kept, so separators use up no room: with
// space for four digits, "1,500 RWF" becomes "1500".
QString NewSessionView::filteredGift(const QString& text) {
    QString kept;
    int count = 0;
    for (char32_t c : text.toUcs4()) {
        if (count == kGiftDigits)
            break;
        if (c >= U'0' && c <= U'9') {
            kept.append(QChar(char16_t(c)));
            ++count;
        } else if (QChar::category(c) == QChar::Number_DecimalDigit && QChar::digitValue(c) >= 0) {
            // Other scripts' digits are typed as the same ASCII digit, so the
            // amount shown is the amount sent.
            kept.append(QChar(char16_t(u'0' + QChar::digitValue(c))));
            ++count;
        }
    }
    return kept;
}

QString NewSessionView::titleToSend(const QString& title) {
    const QString trimmed = trimmedSpacesAndTabs(title);
    // One character is not taken as a title: "A" is replaced by the default and "DJ" is sent.
    return graphemeCount(trimmed) <= 1 ? defaultTitle() : trimmed;
}

void NewSessionView::setLater(bool later) {
    if (m_later == later)
        return;
    m_later = later;
    sync();
    // After sync(), so the schedule fields are already shown or hidden when the sheet starts to
    // change its height.
    emit sheetSizeChanged(sheetSize());
}

std::optional<QString> NewSessionView::venueId() const {
    return m_venueId;
}

void NewSessionView::setVenueId(const std::optional<QString>& id) {
    m_venueId = id;
    // An id that is not among the current venues is dropped here, and a later load does not bring
    // it back.
    fillVenues();
}

void NewSessionView::setPoster(const std::optional<PosterChoice>& poster) {
    m_poster = poster;
    sync();
}

QDateTime NewSessionView::startAt() const {
    return m_start->dateTime();
}

bool NewSessionView::tellFans() const {
    return m_tellFans->isChecked();
}

void NewSessionView::fillVenues() {
    m_filling = true;
    m_venue->clear();
    m_venue->addItem(QStringLiteral("No venue"));
    // Row 0 is "No venue", so the first venue sits in row 1 and 0 doubles as nothing found.
    int selected = 0;
    for (const Venue& venue : std::as_const(m_venues)) {
        m_venue->addItem(venue.name + QStringLiteral(" · ") + venue.locationLabel, venue.id);
        if (m_venueId && *m_venueId == venue.id)
            selected = m_venue->count() - 1;
    }
    // Keeps id and box in step: a venue that is gone from the list is not sent with the session.
    if (selected == 0)
        m_venueId.reset();
    m_venue->setCurrentIndex(selected);
    m_filling = false;
}

void NewSessionView::venueCreated(const Venue& venue) {
    // The new venue has to be in the list before fillVenues() looks for its id; the id would be
    // dropped otherwise.
    m_venues.prepend(venue);
    m_venueId = venue.id;
    fillVenues();
}

void NewSessionView::galleryPick(const QString& url) {
    setPoster(PosterChoice::existing(url));
    if (m_gallery)
        m_gallery->close();
}

QDialog* NewSessionView::openNewVenue() {
    // The new-venue sheet hangs on the window, not on this form, so its answer may come after the
    // form is gone.
    QPointer<NewSessionView> self(this);
    return NewVenueView::present(m_context, window(), [self](const Venue& venue) {
        if (self)
            self->venueCreated(venue);
    });
}

PosterGallery* NewSessionView::openGallery() {
    // A second click returns the gallery already open instead of stacking another over it.
    if (m_gallery && m_gallery->isVisible())
        return m_gallery;
    std::optional<QString> selected;
    // Only a poster from the service has an address the gallery can mark; a chosen photo leaves it
    // without a selection.
    if (m_poster && m_poster->kind == PosterChoice::Kind::existing)
        selected = m_poster->url;
    auto* gallery = new PosterGallery(m_context.network, m_posters, selected, window());
    gallery->setAttribute(Qt::WA_DeleteOnClose);
    connect(gallery, &PosterGallery::picked, this, &NewSessionView::galleryPick);
    m_gallery = gallery;
    gallery->open();
    return gallery;
}

QFileDialog* NewSessionView::openImporter() {
    return m_tile->intake()->pick(window(), QStringLiteral("Choose a poster"));
}

void NewSessionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event comes each time the form reappears, and a second load would replace the lists
    // under the user's choices.
    if (!m_loadStarted) {
        m_loadStarted = true;
        load();
    }
}

QCoro::Task<void> NewSessionView::load() {
    // Each await may outlast the form, so the guard is tested after it and before any member is
    // touched.
    const ScreenLife::Guard guard = m_life.guard();
    APIClient* api = m_context.api();
    if (!api)
        co_return;
    const CancelToken cancel = m_life.token();
    // Both start at once; the venues are awaited first.
    QCoro::Task<std::optional<QList<Venue>>> venues =
        refreshCachedVenues(api, m_context.cache, cancel);
    QCoro::Task<std::optional<QList<PastPoster>>> posters = fetchPosters(api, cancel);
    std::optional<QList<Venue>> loadedVenues = co_await venues;
    if (!guard)
        co_return;
    // On failure the cached venues stay in the box.
    if (loadedVenues) {
        m_venues = *loadedVenues;
        fillVenues();
    }
    std::optional<QList<PastPoster>> loadedPosters = co_await posters;
    if (!guard)
        co_return;
    m_posters = loadedPosters.value_or(QList<PastPoster>());
    // Comes after the venues are in, since a default venue is taken only if the list knows it.
    applyDefaults();
    m_loaded = true;
    sync();
    emit loaded();
}

void NewSessionView::applyDefaults() {
    if (!m_context.live || !m_context.live->sessions().isLoaded())
        return;
    // A copy is sorted; the store's own list keeps its order.
    QList<Session> sessions = *m_context.live->sessions().value();
    sortNewestFirst(sessions);
    if (!m_venueId) {
        // Takes the newest session that had a venue: if the latest had none and the one before had
        // one, that one counts. If the list does not know this venue, older sessions are not tried
        // and the box stays at "No venue".
        const auto withVenue = std::find_if(sessions.cbegin(), sessions.cend(),
                                            [](const Session& s) { return s.venueId.has_value(); });
        if (withVenue != sessions.cend()) {
            const bool known = std::any_of(m_venues.cbegin(), m_venues.cend(), [&](const Venue& v) {
                return v.id == *withVenue->venueId;
            });
            if (known) {
                m_venueId = withVenue->venueId;
                fillVenues();
            }
        }
    }
    // An amount typed while the lists were loading is left alone.
    if (m_gift->text().isEmpty()) {
        const auto withGift =
            std::find_if(sessions.cbegin(), sessions.cend(),
                         [](const Session& s) { return s.minTipMinor.has_value(); });
        if (withGift != sessions.cend())
            m_gift->setText(QString::number(*withGift->minTipMinor));
    }
}

// run() builds the same body from its Plan, so a new field has to be added in both places. Start
// time and announcement go along only when scheduling.
NewSession NewSessionView::newSession() const {
    NewSession body;
    body.title = titleToSend(m_title->text());
    body.venueId = m_venueId;
    if (m_later) {
        body.scheduledStartAt = startAt();
        body.announceToFans = tellFans();
    }
    body.minTipMinor = smallestGift();
    return body;
}

void NewSessionView::create() {
    if (m_busy)
        return;
    // The form is copied at the click, so edits made while the request runs do not reach it.
    Plan plan;
    plan.title = m_title->text();
    plan.venueId = m_venueId;
    plan.poster = m_poster;
    plan.later = m_later;
    plan.tellFans = tellFans();
    plan.startAt = startAt();
    plan.minTip = smallestGift();
    setBusy(true);
    setError(nullptr);
    run(this, m_context, std::move(plan));
}

// Static, with its arguments by value, so the work goes on when the form is closed. self may turn
// null at any await and is tested again after it.
QCoro::Task<void> NewSessionView::run(QPointer<NewSessionView> self, AppContext context,
                                      Plan plan) {
    // 1. The picture, before anything is sent.
    std::optional<QByteArray> jpeg;
    if (plan.poster && plan.poster->kind == PosterChoice::Kind::photo) {
        try {
            jpeg = co_await ImageTools::prepareUpload(plan.poster->bytes);
        } catch (...) {
            if (self) {
                self->setError(std::current_exception());
                self->setBusy(false);
                // An empty id tells listeners that no session was created.
                emit self->createFinished(QString());
            }
            co_return;
        }
    }

    // 2. The session.
    NewSession body;
    body.title = titleToSend(plan.title);
    body.venueId = plan.venueId;
    if (plan.later) {
        body.scheduledStartAt = plan.startAt;
        body.announceToFans = plan.tellFans;
    }
    body.minTipMinor = plan.minTip;
    APIClient* api = context.api();
    // A session signed out meanwhile gets no navigation from this answer.
    const quint64 generation = api ? api->sessionGeneration() : 0;
    std::optional<Session> created;
    try {
        // Thrown inside the try so that a missing client ends like a failed request, with the
        // error shown and busy cleared.
        if (!api)
            throw std::runtime_error("no service client");
        created = co_await api->createSession(body);
    } catch (...) {
        if (self) {
            self->setError(std::current_exception());
            self->setBusy(false);
            emit self->createFinished(QString());
        }
        co_return;
    }
    // From here on the session exists, so later failures no longer return to the form, where
    // another press would create a second one.
    const QString id = created->id;

    // 3. Poster and start; the first failure ends this step and is dropped.
    try {
        // The poster goes first, and an error there also skips the start: the session then exists
        // without being started, and step 4 opens its page unless the store reports it active.
        if (jpeg)
            co_await api->uploadPoster(id, *jpeg);
        else if (plan.poster && plan.poster->kind == PosterChoice::Kind::existing)
            co_await api->reusePoster(id, plan.poster->url);
        if (!plan.later)
            co_await api->performSessionAction(id, SessionAction::start);
    } catch (...) {
        qCWarning(lcScreens, "new session %s not finished: left as it is", qPrintable(id));
    }

    // 4. The live store, then the sheet closes and the session opens.
    if (context.live)
        co_await context.live->refresh();
    // Emitted while still busy; the sheet lets this close through by its dismissing flag. The
    // store was refreshed before, so the check below sees the state after the start.
    if (self)
        emit self->closeRequested();
    // Asked for anew, because the client may be gone after the awaits; after a sign-out the
    // generation differs and nothing is opened.
    const QPointer<APIClient> client = context.api();
    if (context.router && client && client->sessionGeneration() == generation) {
        // Stays false if the store is not loaded or lacks the session, and the ordinary session
        // page is opened.
        bool active = false;
        if (context.live && context.live->sessions().isLoaded()) {
            for (const Session& s : *context.live->sessions().value())
                if (s.id == id)
                    active = isActive(s.state);
        }
        if (active) {
            context.router->setLiveSessionId(id);
            context.router->setSection(Router::Section::live());
        } else {
            context.router->push(Router::Destination::session(id));
        }
    }
    // Tested again, as the signal above may have led to the form's removal.
    if (self) {
        self->setBusy(false);
        emit self->createFinished(id);
    }
}

void NewSessionView::setBusy(bool busy) {
    // busyChanged() is for real changes only, and comes after the widgets already show the new
    // state.
    if (m_busy == busy)
        return;
    m_busy = busy;
    sync();
    emit busyChanged(busy);
}

void NewSessionView::setError(std::exception_ptr error) {
    m_error->setError(error);
}

// Sets the dependent widgets from the members and the checkbox, whatever changed, so it can be
// called at any time once the widgets exist. It leaves the checkbox state and the text fields
// alone and therefore does not trigger itself.
void NewSessionView::sync() {
    m_header->setText(m_later ? QStringLiteral("Schedule") : QStringLiteral("Go Live"));
    if (m_busy) {
        // Title and symbol make room for the spinner drawn over the button.
        m_main->setTitle(QString());
        m_main->setSystemImage(QString());
    } else if (m_later) {
        m_main->setTitle(QStringLiteral("Schedule"));
        m_main->setSystemImage(QStringLiteral("calendar.badge.plus"));
    } else {
        m_main->setTitle(QStringLiteral("Go Live Now"));
        m_main->setSystemImage(QStringLiteral("record.circle"));
    }
    m_main->setEnabled(!m_busy);
    m_spinner->setVisible(m_busy);
    m_mode->setEnabled(!m_busy);
    m_mode->setText(m_later ? QStringLiteral("Go live now instead")
                            : QStringLiteral("Schedule for later"));
    m_mode->setIcon(Symbols::icon(m_later ? QStringLiteral("dot.radiowaves.left.and.right")
                                          : QStringLiteral("calendar"),
                                  Theme::secondaryColor(palette())));
    m_schedule->setVisible(m_later);
    // Follows the parsed amount, so the text switches with the first digit typed.
    m_giftNote->setText(
        smallestGift()
            ? QStringLiteral("Fans see that you set this amount. Their gift buttons "
                             "start here and go up 40% each.")
            : QStringLiteral("Leave it empty to use 2,000 RWF, the smallest gift on VUNDEL."));
    const bool tell = m_tellFans->isChecked();
    m_tellFans->setText(tell ? QStringLiteral("Public: tell my fans") : QStringLiteral("Private"));
    m_tellSymbol->setName(tell ? QStringLiteral("megaphone.fill") : QStringLiteral("lock.fill"));
    m_scheduleNote->setText(tell ? QStringLiteral("Fans who sent you a gift get an email 3 hours "
                                                  "from now, if it’s still on.")
                                 : QStringLiteral("Only people with your QR code see it."));
    m_tile->setShown(m_poster);
    m_earlier->setVisible(!m_posters.isEmpty());
    m_remove->setVisible(m_poster.has_value());
    m_posterButtons->setVisible(!m_posters.isEmpty() || m_poster.has_value());
}

NewSessionSheet::NewSessionSheet(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_view(new NewSessionView(context, this)) {
    setWindowTitle(QStringLiteral("New session"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFixedSize(m_view->sheetSize());
    // The height follows the mode on a spring.
    m_height = new SpringAnimation(this, Spring::standard(), this);
    // Given the current height before the signals are connected, so opening the sheet does not
    // animate.
    m_height->setValue(m_view->sheetSize().height());
    connect(m_height, &SpringAnimation::valueChanged, this,
            [this](double h) { setFixedSize(m_view->sheetSize().width(), qRound(h)); });
    connect(m_view, &NewSessionView::sheetSizeChanged, this,
            [this](QSize size) { m_height->animateTo(size.height()); });
    connect(m_view, &NewSessionView::closeRequested, this, [this] {
        // The close button and a finished run both come here, so the flag has to be set before
        // reject() for the sheet to close while busy.
        m_dismissing = true;
        reject();
    });
}

void NewSessionSheet::closeEvent(QCloseEvent* event) {
    // Refuses the window's own close button during a request; the form then stays to show an
    // error.
    if (m_view->isBusy() && !m_dismissing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void NewSessionSheet::keyPressEvent(QKeyEvent* event) {
    // Escape is the close button's shortcut, which works even while busy.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QDialog* NewSessionView::present(const AppContext& context, QWidget* parent) {
    auto* sheet = new NewSessionSheet(context, parent);
    // open() returns at once, and the sheet deletes itself when closed, so callers may not keep
    // the pointer beyond that.
    sheet->open();
    return sheet;
}

} // namespace vundel
