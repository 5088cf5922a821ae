/*
 * Runs the form that creates a venue, either prefilled from a place search or typed by hand. Edits
 * to the search text and new coordinates are folded into one key; a changed key restarts a delayed
 * search, whose outcome goes through setPlaces to one page of a stack. Picking a suggestion fills
 * the fields and swaps the search area for the picked place. sync derives visibility and enabled
 * state from the members, so code that changes those calls it afterwards. Creation runs in a
 * static coroutine that can outlive the view, while searching happens only between a show and a
 * hide event.
 */
#include "screens/planning/NewVenueView.h"

#include "api/APIClient.h"
#include "model/Graphemes.h"
#include "model/TextFormatting.h"
#include "platform/OneShotLocation.h"
#include "screens/planning/PlaceSuggestionModel.h"
#include "ui/Card.h"
#include "ui/DefaultAction.h"
#include "ui/ErrorText.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>

namespace vundel {

namespace {

// The values are page indexes of m_results, so they must follow the order in which the constructor
// adds the pages: empty widget, skeleton, message, list.
enum ResultPage { nothingPage, skeletonPage, messagePage, listPage };

// Framed, so that a field without a prompt (the venue's name) can be seen while it is empty.
QLineEdit* plainField(const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setMinimumHeight(30);
    return field;
}

Card* section(QWidget* content) {
    auto* card = new Card(12);
    card->setContent(content);
    return card;
}

} // namespace

// The initializers build the widgets without parents; the layouts below adopt them. The search key
// is recorded at the end, but no search starts until the view is shown.
NewVenueView::NewVenueView(const AppContext& context, Created onCreated, QWidget* parent,
                           OneShotLocation* location)
    : QWidget(parent), m_context(context), m_onCreated(std::move(onCreated)),
      m_location(location ? location : new OneShotLocation(nullptr, this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_add(new QPushButton(QStringLiteral("Add"))),
      m_pickedName(new StyledLabel(QString(), TextStyle::body)),
      m_pickedDetail(new StyledLabel(QString(), TextStyle::caption, Theme::Ink::secondary)),
      m_header(new StyledLabel(QString(), TextStyle::footnote, Theme::Ink::secondary)),
      m_search(plainField(QStringLiteral("Search bars, clubs, hotels…"))),
      m_results(new QStackedWidget),
      m_message(new StyledLabel(QString(), TextStyle::caption, Theme::Ink::secondary)),
      m_model(new PlaceSuggestionModel(this)), m_list(new QListView),
      m_name(plainField(QStringLiteral("Venue name"))),
      m_area(plainField(QStringLiteral("e.g. Kimihurura, Kigali"))),
      m_address(plainField(QStringLiteral("Optional"))), m_error(new ErrorText) {
    // A location that already has a parent stays with that owner; one without is adopted, so it is
    // deleted along with the view.
    if (!m_location->parent())
        m_location->setParent(this);
    m_wait.setSingleShot(true);
    // A coarse timer may fire up to 5 % early or late.
    m_wait.setTimerType(Qt::PreciseTimer);
    m_wait.setInterval(kSearchDelayMs);
    // Each run gets its own cancel source and the generation current at that moment, so a later
    // restart can both cancel the request and recognize its late answer.
    m_wait.callOnTimeout(this, [this] {
        m_cancel_search = std::make_unique<CancelSource>();
        search(m_generation, m_cancel_search->token());
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 20);
    column->setSpacing(14);

    // Toolbar: Cancel, the title, Add.
    auto* bar = new QHBoxLayout;
    auto* title = new StyledLabel(QStringLiteral("New venue"), TextStyle::headline);
    title->setAlignment(Qt::AlignCenter);
    setMainButton(this, m_add);
    bar->addWidget(m_cancel);
    bar->addWidget(title, 1);
    bar->addWidget(m_add);
    column->addLayout(bar);

    // The picked place.
    auto* pickedRow = new QWidget;
    auto* pickedLayout = new QHBoxLayout(pickedRow);
    pickedLayout->setContentsMargins(0, 0, 0, 0);
    auto* check = new SymbolView(QStringLiteral("checkmark.circle.fill"), TextStyle::title3);
    check->setInk(Theme::Ink::accent);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_pickedName);
    lines->addWidget(m_pickedDetail);
    auto* change = new QPushButton(QStringLiteral("Change"));
    change->setObjectName(QStringLiteral("change"));
    pickedLayout->addWidget(check);
    pickedLayout->addLayout(lines, 1);
    pickedLayout->addWidget(change);
    m_pickedSection = section(pickedRow);
    column->addWidget(m_pickedSection);

    // The search.
    auto* searchBox = new QWidget;
    auto* searchColumn = new QVBoxLayout(searchBox);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    searchColumn->setSpacing(8);
    m_search->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    searchColumn->addWidget(m_search);
    m_results->addWidget(new QWidget);
    m_skeleton = new Skeleton(Skeleton::Shape::rows(3));
    m_results->addWidget(m_skeleton);
    m_message->setWordWrap(true);
    m_results->addWidget(m_message);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PlaceSuggestionDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Without tracking, the list would get mouse moves only while a button is held, and rows could
    // not show that they are hovered.
    m_list->setMouseTracking(true);
    // A click acts at once through pick, so there is no selected row to keep.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // This holds because the delegate's rowHeight ignores the index; rows of differing height
    // would need it off.
    m_list->setUniformItemSizes(true);
    m_list->setMinimumHeight(150);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_results->addWidget(m_list);
    searchColumn->addWidget(m_results);
    auto* searchWithHeader = new QWidget;
    auto* headed = new QVBoxLayout(searchWithHeader);
    headed->setContentsMargins(0, 0, 0, 0);
    headed->setSpacing(6);
    m_header->setWordWrap(true);
    m_header->setContentsMargins(6, 0, 6, 0);
    headed->addWidget(m_header);
    headed->addWidget(section(searchBox));
    m_searchSection = searchWithHeader;
    column->addWidget(m_searchSection, 1);

    // The fields.
    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Venue name"), m_name);
    form->addRow(QStringLiteral("Area"), m_area);
    form->addRow(QStringLiteral("Street address"), m_address);
    m_name->setPlaceholderText(QString());
    column->addWidget(section(fields));

    m_errorSection = section(m_error);
    column->addWidget(m_errorSection);
    // With the search section hidden after a pick, this stretch can take the spare height in its
    // place.
    column->addStretch(0);

    connect(m_cancel, &QPushButton::clicked, this, &NewVenueView::closeRequested);
    connect(m_add, &QPushButton::clicked, this, &NewVenueView::create);
    connect(change, &QPushButton::clicked, this, &NewVenueView::clearPick);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < m_model->suggestions().size())
            pick(m_model->suggestions().at(index.row()));
    });
    // The header depends on the length of the search text, so sync runs on each edit, even when
    // the trimmed text and thus the key stay the same.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        sync();
        keyMaybeChanged();
    });
    for (QLineEdit* field : {m_name, m_area, m_address})
        connect(field, &QLineEdit::textChanged, this, &NewVenueView::sync);
    // A state change affects only the header; a new coordinate can change the key and so start a
    // search.
    connect(m_location, &OneShotLocation::stateChanged, this, &NewVenueView::sync);
    connect(m_location, &OneShotLocation::coordinateChanged, this, &NewVenueView::keyMaybeChanged);
    m_key = searchKey();
    sync();
}

NewVenueView::~NewVenueView() = default;

// Returns at once, since open() does not block. The dialog deletes itself on closing, so a caller
// that keeps the pointer must not use it after that.
QDialog* NewVenueView::present(const AppContext& context, QWidget* parent, Created onCreated) {
    auto* sheet = new QDialog(parent);
    sheet->setWindowTitle(QStringLiteral("New venue"));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setFixedSize(520, 560);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new NewVenueView(context, std::move(onCreated), sheet);
    layout->addWidget(view);
    connect(view, &NewVenueView::closeRequested, sheet, &QDialog::reject);
    sheet->open();
    return sheet;
}

// From two characters on, the text drives the search and the header about nearby venues goes away.
// Below that, the location state picks the wording, with none while idle.
std::optional<QString> NewVenueView::headerText() const {
    if (graphemeCount(trimmedSpacesAndTabs(m_search->text())) >= 2)
        return std::nullopt;
    switch (m_location->state()) {
    case OneShotLocation::State::idle:
        return std::nullopt;
    case OneShotLocation::State::locating:
        return QStringLiteral("Finding venues near you…");
    case OneShotLocation::State::ready:
        return QStringLiteral("Bars, clubs, hotels and other venues near you");
    case OneShotLocation::State::denied:
        return QStringLiteral("Location is off. Type the venue’s name to search.");
    }
    return std::nullopt;
}

// Identifies what a search would ask for; equal keys mean no new search. Coordinates are rounded
// to three decimals, about 110 m of latitude, so small drift changes nothing. At -1.95361,
// 30.06052, the text "b" gives "near:-1.954,30.061" and "ba" gives "q:ba|-1.954,30.061". Without a
// coordinate that part is empty.
QString NewVenueView::searchKey() const {
    const QString t = trimmedSpacesAndTabs(m_search->text());
    QString c;
    if (const auto& coordinate = m_location->coordinate())
        c = QString::number(coordinate->latitude(), 'f', 3) + QLatin1Char(',') +
            QString::number(coordinate->longitude(), 'f', 3);
    if (graphemeCount(t) < 2)
        return QStringLiteral("near:") + c;
    return QStringLiteral("q:") + t + QLatin1Char('|') + c;
}

// Counts graphemes after trimming, so "K " counts as one and is refused. The street address is not
// required.
bool NewVenueView::canAdd() const {
    return graphemeCount(trimmedSpacesAndTabs(m_name->text())) >= 2 &&
           graphemeCount(trimmedSpacesAndTabs(m_area->text())) >= 2;
}

// The fields stay editable after a pick, so the texts sent are those on screen, while the id and
// position still come from the picked place. A blank address is left unset rather than sent as an
// empty string.
VenueInput NewVenueView::input() const {
    VenueInput input;
    input.name = trimmedSpacesAndTabs(m_name->text());
    input.locationLabel = trimmedSpacesAndTabs(m_area->text());
    const QString address = trimmedSpacesAndTabs(m_address->text());
    if (!address.isEmpty())
        input.address = address;
    // Only the picked place's position is sent, never the desk's own.
    if (m_picked) {
        input.googlePlaceId = m_picked->placeId;
        input.lat = m_picked->lat;
        input.lng = m_picked->lng;
    }
    return input;
}

// The page is checked because m_message keeps its last text after another page is shown.
QString NewVenueView::placesMessage() const {
    return m_results->currentIndex() == messagePage ? m_message->text() : QString();
}

// The key is recorded even while the view is hidden, but only a shown view searches.
void NewVenueView::keyMaybeChanged() {
    const QString key = searchKey();
    if (key == m_key)
        return;
    m_key = key;
    if (m_searching)
        restartSearch();
}

// Earlier results stay on screen during the wait; search replaces them with the skeleton once the
// timer fires. Each further key change starts the full 350 ms again, so quick typing leads to one
// request.
void NewVenueView::restartSearch() {
    // A new key cancels the search under way, in its wait or its request.
    ++m_generation;
    m_wait.stop();
    m_cancel_search.reset();
    const QString t = trimmedSpacesAndTabs(m_search->text());
    // With a place picked the search area is hidden, so the results are emptied and no timer is
    // started.
    if (m_picked) {
        setPlaces(std::nullopt);
        return;
    }
    // With neither two characters nor a coordinate there is nothing to search by.
    if (graphemeCount(t) < 2 && !m_location->coordinate()) {
        setPlaces(std::nullopt);
        return;
    }
    m_wait.start();
}

// Runs on after a suspension during which the view may have been destroyed or a newer search
// begun, so everything it needs from the members is read before the co_await.
QCoro::Task<void> NewVenueView::search(quint64 generation, CancelToken cancel) {
    const ScreenLife::Guard guard = m_life.guard();
    APIClient* api = m_context.api();
    if (!api)
        co_return;
    const QString t = trimmedSpacesAndTabs(m_search->text());
    std::optional<Coordinate> near;
    if (const auto& coordinate = m_location->coordinate())
        near = Coordinate{coordinate->latitude(), coordinate->longitude()};
    setPlaces(Places::loading());
    // A named local, not a conditional temporary: GCC 12 destroys temporaries of a
    // co_await expression twice, which freed the search field's shared text.
    const QString query = graphemeCount(t) >= 2 ? t : QString();
    std::optional<QList<PlaceSuggestion>> found;
    std::exception_ptr error;
    try {
        found = co_await api->searchPlaces(query, near, cancel);
    } catch (const Cancellation&) {
        // Whoever cancelled decides what is shown next, so the page is left alone.
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    // The guard must be tested first, since m_generation belongs to a view that may be gone. If
    // this search began as generation 3 and typing has raised the counter to 4, its answer is
    // dropped.
    if (!guard || generation != m_generation || cancel.isCancelled())
        co_return;
    setPlaces(found ? Places::loaded(*found) : Places::failed(error));
}

// Stores the state and shows the matching page; nullopt means no search applies. The model is
// filled only for a non-empty answer and otherwise keeps its former rows out of sight. The signal
// comes last, so listeners already see the new page and placesMessage.
void NewVenueView::setPlaces(std::optional<Places> places) {
    m_places = std::move(places);
    if (!m_places) {
        m_results->setCurrentIndex(nothingPage);
    } else if (m_places->isLoading()) {
        m_results->setCurrentIndex(skeletonPage);
    } else if (m_places->isFailed()) {
        m_message->setText(m_places->failure()->message);
        m_results->setCurrentIndex(messagePage);
    } else if (m_places->value()->isEmpty()) {
        m_message->setText(QStringLiteral("No matches. Fill the venue in below."));
        m_results->setCurrentIndex(messagePage);
    } else {
        m_model->setSuggestions(*m_places->value());
        m_results->setCurrentIndex(listPage);
    }
    emit placesChanged();
}

// m_picked is set before the fields because each setText can trigger sync, which reads it. The
// closing sync covers fields that already hold the same text and therefore emit nothing.
void NewVenueView::pick(const PlaceSuggestion& suggestion) {
    m_picked = suggestion;
    m_name->setText(suggestion.name);
    m_area->setText(suggestion.locationLabel);
    m_address->setText(suggestion.address.value_or(QString()));
    sync();
}

void NewVenueView::clearPick() {
    m_picked.reset();
    m_name->clear();
    m_area->clear();
    m_address->clear();
    sync();
}

// The busy flag stops a second call from creating the venue twice while a request runs. send
// receives copies of all it needs, because the view can close before the answer comes.
void NewVenueView::create() {
    if (m_busy || !canAdd())
        return;
    setBusy(true);
    m_error->clear();
    send(this, m_context, input(), m_onCreated);
}

// Static, so that no hidden this pointer is used after the suspension; the view is reached only
// through the QPointer. A missing client is thrown inside the try and so takes the same path as a
// failed request.
QCoro::Task<void> NewVenueView::send(QPointer<NewVenueView> self, AppContext context,
                                     VenueInput input, Created onCreated) {
    std::optional<Venue> venue;
    std::exception_ptr error;
    try {
        APIClient* api = context.api();
        if (!api)
            throw std::runtime_error("no service client");
        venue = co_await api->createVenue(input);
    } catch (...) {
        error = std::current_exception();
    }
    if (venue) {
        // Runs whether or not the view still exists, so the caller learns of each venue created.
        if (onCreated)
            onCreated(*venue);
        if (self) {
            emit self->closeRequested();
            // A slot connected to closeRequested may delete the view during the emit, so the
            // pointer is tested again.
            if (self)
                self->setBusy(false);
        }
        co_return;
    }
    if (!self)
        co_return;
    // The error is set before setBusy, whose sync shows the error card only if there is an error
    // by then.
    self->m_error->setError(error);
    self->setBusy(false);
}

void NewVenueView::setBusy(bool busy) {
    m_busy = busy;
    sync();
}

// Writes to labels and visibility but never to the input fields, so it cannot trigger itself
// through textChanged.
void NewVenueView::sync() {
    m_pickedSection->setVisible(m_picked.has_value());
    m_searchSection->setVisible(!m_picked);
    if (m_picked) {
        m_pickedName->setText(m_picked->name);
        // A place without a street address shows its area instead.
        m_pickedDetail->setText(m_picked->address.value_or(m_picked->locationLabel));
    }
    const std::optional<QString> header = headerText();
    m_header->setText(header.value_or(QString()));
    m_header->setVisible(header.has_value());
    m_add->setEnabled(!m_busy && canAdd());
    m_errorSection->setVisible(m_error->hasError());
}

// Show events also come when a window is restored, so m_searching keeps a running search from
// being restarted. It is still false during start(), so a coordinate reported right there only
// updates the key, and a single search follows.
void NewVenueView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_location->start();
    if (!m_searching) {
        m_searching = true;
        m_key = searchKey();
        restartSearch();
    }
}

// Raising the generation makes an answer still on its way count as outdated. A creation under way
// is not affected.
void NewVenueView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_searching = false;
    ++m_generation;
    m_wait.stop();
    m_cancel_search.reset();
}

} // namespace vundel
