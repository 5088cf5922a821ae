/*
 * Shows the performer's link page as a form beside a live preview, and sends each change on as a
 * request. The page itself lives in the shared LinkPageService: an action goes to the service, the
 * shared value changes, and present() redraws the form, toolbar and preview from it. The form's
 * widgets are built when the first page arrives, so their pointers are null until then. Links are
 * added and edited in one window-modal sheet at a time, and its closing is reported to the
 * service. Requests hold the service through a QPointer, so they do not depend on this view
 * staying alive.
 */
#include "screens/linkpage/LinkPageView.h"

#include "api/APIClient.h"
#include "api/AuthModel.h"
#include "api/DataCache.h"
#include "appstate/Router.h"
#include "model/BuildSettings.h"
#include "screens/common/ReloadingTask.h"
#include "screens/linkpage/LinkEditor.h"
#include "screens/linkpage/LinkListModel.h"
#include "screens/linkpage/LinkPagePreview.h"
#include "screens/linkpage/LinkPageService.h"
#include "screens/linkpage/LinkRowDelegate.h"
#include "screens/linkpage/LookSection.h"
#include "screens/linkpage/PictureCache.h"
#include "screens/linkpage/SocialsSection.h"
#include "ui/Divider.h"
#include "ui/ErrorText.h"
#include "ui/FormSection.h"
#include "ui/LoadView.h"
#include "ui/Menu.h"
#include "ui/PageToolbar.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcLinkPage, "vundel.screens.linkpage")

namespace vundel {

namespace {
QToolButton* toolbarButton(const QString& text, const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(Symbols::icon(symbol));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

/// The list sits inside the form's scroll area: it is as tall as its rows.
class LinkList : public QListView {
public:
    using QListView::QListView;
    // Adds up the row heights and the frame at top and bottom: three rows of 50 without a frame
    // give 150. Layouts keep a hint they have read, so updateGeometry() has to follow a change of
    // the rows.
    QSize sizeHint() const override {
        int height = 0;
        if (model()) {
            for (int row = 0; row < model()->rowCount(); ++row)
                height += sizeHintForRow(row);
        }
        return {QListView::sizeHint().width(), height + 2 * frameWidth()};
    }
    // As the minimum too, this stops the layout from squeezing the list below its rows, which
    // matters because its own scroll bars are off.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The ids at `sources` go before the id at `destination`.
QList<QString> movedRows(const QList<QString>& ids, const QList<int>& sources, int destination) {
    // Splits the ids into those that move and those that stay, both in listed order, so the order
    // of `sources` has no effect. With a, b, c, d, sources 0 and 2 and destination 3, the moved
    // ids are a, c and the rest b, d; d is at 1 in the rest, which gives b, a, c, d.
    QList<QString> moved;
    QList<QString> rest;
    for (int i = 0; i < ids.size(); ++i)
        (sources.contains(i) ? moved : rest).append(ids[i]);
    // Before the id that stood at the destination, or at the end.
    qsizetype at = rest.size();
    // A destination outside the list leaves `at` at the end of the rest.
    if (destination >= 0 && destination < ids.size()) {
        // The destination may itself be moving, so the next id that stays is the anchor. With a,
        // b, c, d, sources 1 and 2 and destination 1, that is d, and the order stays as it was. If
        // all ids from there on move, they go to the end.
        for (int i = destination; i < ids.size(); ++i) {
            if (!sources.contains(i)) {
                at = rest.indexOf(ids[i]);
                break;
            }
        }
    }
    QList<QString> order = rest.mid(0, at);
    order += moved;
    order += rest.mid(at);
    return order;
}
} // namespace

LinkPageView::LinkPageView(const AppContext& context, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent), m_context(context), m_openUrl(std::move(openUrl)),
      m_service(AreaService::of<LinkPageService>(context)),
      m_pictures(new PictureCache(context.network, this)) {
    setObjectName(QStringLiteral("linkPage"));
    setAccessibleName(title());
    // Remembered so that performerChanged() can tell a new bio from other changes to the
    // performer.
    if (context.auth && context.auth->performer())
        m_seenBio = context.auth->performer()->bio;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The toolbar carries the title, so the window's bar does not repeat it.
    setProperty(PageToolbar::kShowsOwnTitle, true);
    auto* bar = new PageToolbar(title(), this);
    m_viewPage =
        toolbarButton(QStringLiteral("View page"), QStringLiteral("arrow.up.right.square"), bar);
    m_viewPage->setToolTip(QStringLiteral("Open your page on ") + settings::webBaseURL().host());
    bar->addAction(m_viewPage);
    m_addLink = toolbarButton(QStringLiteral("Add link"), QStringLiteral("plus"), bar);
    m_addLink->setToolTip(QStringLiteral("Add a link"));
    bar->addAction(m_addLink);
    outer->addWidget(bar);
    // The address is worked out again at the click, as the performer can have changed since the
    // button was last updated.
    connect(m_viewPage, &QToolButton::clicked, this, [this] {
        if (const auto url = publicPageURL(); url && m_openUrl)
            m_openUrl(*url);
    });
    connect(m_addLink, &QToolButton::clicked, this, &LinkPageView::addLink);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);

    m_formScroll = new QScrollArea(this);
    m_formScroll->setWidgetResizable(true);
    m_formScroll->setFrameShape(QFrame::NoFrame);
    auto* formHost = new QWidget(m_formScroll);
    auto* formLayout = new QVBoxLayout(formHost);
    formLayout->setContentsMargins(24, 20, 24, 24);
    // The content follows from buildContent(), once there is a page to fill it with.
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::rows(3)), nullptr, formHost);
    formLayout->addWidget(m_loadView);
    formLayout->addStretch(1);
    m_formScroll->setWidget(formHost);
    row->addWidget(m_formScroll, 1);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_loadView, &LoadView::retryRequested, this, [this] { load(); });

    m_previewColumn = new QWidget(this);
    auto* previewRow = new QHBoxLayout(m_previewColumn);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->setSpacing(0);
    previewRow->addWidget(new Divider(Qt::Vertical, 0, m_previewColumn));
    auto* previewScroll = new QScrollArea(m_previewColumn);
    previewScroll->setWidgetResizable(true);
    previewScroll->setFrameShape(QFrame::NoFrame);
    // Always shown, because the fixed width below counts the bar in.
    previewScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    previewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column is 360 wide beside its scroll bar, which would otherwise take its width
    // out of the card's.
    previewScroll->setFixedWidth(kPreviewWidth +
                                 previewScroll->verticalScrollBar()->sizeHint().width());
    auto* previewHost = new QWidget(previewScroll);
    auto* previewLayout = new QVBoxLayout(previewHost);
    // Of the column's 360, the side margins leave 360 - 40 = 320 for the preview.
    previewLayout->setContentsMargins(20, 20, 20, 20);
    m_preview = new LinkPagePreview(m_pictures, previewHost);
    previewLayout->addWidget(m_preview);
    previewLayout->addStretch(1);
    previewScroll->setWidget(previewHost);
    previewRow->addWidget(previewScroll);
    row->addWidget(m_previewColumn);

    // Without an auth model there is no performer, and so neither a public address nor a preview.
    if (context.auth)
        connect(context.auth, &AuthModel::performerChanged, this, &LinkPageView::performerChanged);
    if (m_service) {
        // The value is shared, so a change made through another view redraws this one as well.
        connect(m_service->pageValue(), &SharedValue::changed, this, &LinkPageView::present);
        // The error line is part of the form's content and is null until buildContent() has run,
        // hence the check here and in the next handler.
        connect(m_service, &LinkPageService::actionStarted, this, [this] {
            if (m_error)
                m_error->clear();
        });
        connect(m_service, &LinkPageService::actionFailed, this,
                [this](const std::exception_ptr& error) {
                    if (m_error)
                        m_error->setError(error);
                });
    }
    m_reloading = new ReloadingTask(this, context.connectivity,
                                    [this](CancelToken cancel) { return reload(cancel); });
    // Comes last because it uses the widgets made above. The shared page may already hold a value,
    // which is then drawn at once.
    present();
}

// The sheet is a child of the window, not of this view, so it would otherwise stay open after the
// view is gone.
LinkPageView::~LinkPageView() {
    if (m_sheet)
        m_sheet->deleteLater();
}

// Runs once, from present(), and only when the shared page has a value: the sections near the end
// are constructed from that page without a check.
void LinkPageView::buildContent() {
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    m_noticeSection = new FormSection(FormSection::Style::compact, {}, {}, m_content);
    auto* notice = new QWidget(m_noticeSection);
    auto* noticeRow = new QHBoxLayout(notice);
    noticeRow->setContentsMargins(0, 0, 0, 0);
    noticeRow->setSpacing(8);
    auto* sparkles = new SymbolView(QStringLiteral("sparkles"), TextStyle::body, notice);
    sparkles->setInk(Theme::Ink::yellow);
    noticeRow->addWidget(sparkles);
    m_notice = new StyledLabel(QStringLiteral("Pro features are free for now."), TextStyle::body,
                               Theme::Ink::yellow, notice);
    noticeRow->addWidget(m_notice, 1);
    m_noticeSection->addRow(notice);
    column->addWidget(m_noticeSection);

    m_linksSection =
        new FormSection(FormSection::Style::compact, QStringLiteral("Links"), {}, m_content);
    m_emptyHint = new StyledLabel(
        QStringLiteral("Add your music, socials, bookings or anything fans should open."),
        TextStyle::body, Theme::Ink::secondary, m_linksSection);
    m_emptyHint->setWordWrap(true);
    m_linksSection->addRow(m_emptyHint);
    m_model = new LinkListModel(this);
    m_delegate = new LinkRowDelegate(m_pictures, this);
    m_list = new LinkList(m_linksSection);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    // Overwrite mode is off, so drops land between rows instead of replacing one.
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setDragDropOverwriteMode(false);
    m_list->setMouseTracking(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAccessibleName(QStringLiteral("Links"));
    m_linksSection->addRow(m_list);
    m_error = new ErrorText(m_linksSection);
    m_linksSection->addRow(m_error);
    column->addWidget(m_linksSection);
    connect(m_model, &LinkListModel::moveRequested, this,
            [this](const QStringList& ids, const QString& before) {
                // An empty id means the end of the list, which moveIds() expects as no target. The
                // rows are not moved here; they change when the shared page does.
                std::optional<QString> target;
                if (!before.isEmpty())
                    target = before;
                moveIds(ids, target);
            });
    connect(m_delegate, &LinkRowDelegate::eyeClicked, this,
            [this](int row) { rowAction(row, false); });
    connect(m_delegate, &LinkRowDelegate::editClicked, this,
            [this](int row) { rowAction(row, true); });
    // Double clicks are sorted here: on the eye or "Edit" they are clicks of that control.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListView::customContextMenuRequested, this, &LinkPageView::showContextMenu);
    // Repaints the whole viewport, as the signal is not matched to the rows that use the picture.
    connect(m_pictures, &PictureCache::pictureArrived, m_list->viewport(),
            qOverload<>(&QWidget::update));

    auto* bioSection =
        new FormSection(FormSection::Style::compact, QStringLiteral("Bio"), {}, m_content);
    m_bio = new StyledLabel({}, TextStyle::body, Theme::Ink::primary, bioSection);
    m_bio->setWordWrap(true);
    // The bio is the performer's own text. By default a label guesses the format and would render
    // markup in it.
    m_bio->setTextFormat(Qt::PlainText);
    bioSection->addRow(m_bio);
    auto* editBio = new QPushButton(QStringLiteral("Edit bio"), bioSection);
    editBio->setFlat(true);
    editBio->setCursor(Qt::PointingHandCursor);
    QPalette link = editBio->palette();
    link.setColor(QPalette::ButtonText, Theme::accentColor(palette()));
    editBio->setPalette(link);
    bioSection->addRow(editBio);
    bioSection->rows()->setAlignment(editBio, Qt::AlignLeft);
    column->addWidget(bioSection);
    // The bio is not edited here. A change made in the settings comes back through
    // performerChanged(), which reloads the page.
    connect(editBio, &QPushButton::clicked, this, [this] {
        if (m_context.router)
            m_context.router->push(Router::Destination::settings(Router::SettingsPage::account));
    });

    const LinkPage& page = *this->page().value();
    // The section can call back after this view is gone, so the callback holds a guarded pointer
    // to it.
    m_socials = new SocialsSection(
        m_context.api(), page,
        [self = QPointer<LinkPageView>(this)](const LinkPage& saved) {
            if (self)
                self->apply(saved);
        },
        m_content);
    column->addWidget(m_socials);
    // This callback holds the service instead of the view, so the reload still happens when the
    // view has gone in the meantime.
    m_look = new LookSection(
        m_context.api(), m_pictures, page,
        [service = QPointer<LinkPageService>(m_service)] { return loadIfAlive(service); },
        m_content);
    column->addWidget(m_look);
    m_loadView->setContent(m_content);
}

const Loadable<LinkPage>& LinkPageView::page() const {
    static const Loadable<LinkPage> none = Loadable<LinkPage>::loading();
    return m_service ? m_service->page() : none;
}

// Redraws everything from the shared page; called by the constructor and on each change of the
// shared value. While the page has no value, the form's widgets keep what they last showed and
// only the load view, toolbar and preview are updated.
void LinkPageView::present() {
    if (const LinkPage* page = this->page().value()) {
        if (!m_content)
            buildContent();
        m_noticeSection->setVisible(page->premium.freeForEveryone);
        m_emptyHint->setVisible(page->links.isEmpty());
        m_model->setItems(page->links);
        m_list->setVisible(!page->links.isEmpty());
        // The list's height depends on its rows, so the layout has to ask for the size hint again
        // after setItems().
        m_list->updateGeometry();
        m_linksSection->setFooter(
            page->links.size() >= 2
                ? QStringLiteral("Drag links to change their order. Right-click a link for more.")
                : QString());
        if (page->bio.isEmpty()) {
            m_bio->setText(QStringLiteral("No bio yet."));
            m_bio->setInk(Theme::Ink::secondary);
        } else {
            m_bio->setText(page->bio);
            m_bio->setInk(Theme::Ink::primary);
        }
        m_socials->setPage(*page);
        m_look->setPage(*page);
        // Two separate flags: `active` shows the look section, while `freeForEveryone` shows only
        // the notice at the top.
        m_look->setVisible(page->premium.active);
    }
    // Outside the branch above, so that loading and failure reach the load view too. It also has
    // to follow buildContent(), which sets the content.
    m_loadView->setLoad(page());
    syncToolbar();
    syncPreview();
    emit pageChanged();
}

void LinkPageView::syncToolbar() {
    m_viewPage->setVisible(publicPageURL().has_value());
    const LinkPage* page = this->page().value();
    // With 49 links one more can be added, with 50 the button is disabled. Before a page has
    // loaded the count is unknown and the button stays enabled.
    m_addLink->setEnabled(!page || page->links.size() < kMaxLinks);
}

void LinkPageView::syncPreview() {
    const LinkPage* page = this->page().value();
    // The conditional yields a temporary optional, and binding it to a const reference keeps it
    // alive until the function ends.
    const auto& performer = m_context.auth ? m_context.auth->performer() : std::nullopt;
    const bool shown = page && performer;
    m_previewColumn->setVisible(shown);
    if (shown)
        m_preview->setContent(*page, performer->stageName, performer->avatarUrl);
}

bool LinkPageView::hasError() const {
    return m_error && m_error->hasError();
}

QString LinkPageView::errorMessage() const {
    return m_error ? m_error->message() : QString();
}

// Static, with its own copy of the pointer, so the running task refers to no view. It does nothing
// if the service is already gone.
QCoro::Task<void> LinkPageView::loadIfAlive(QPointer<LinkPageService> service) {
    if (service)
        co_await service->load();
}

QCoro::Task<void> LinkPageView::load() {
    co_await loadIfAlive(m_service);
}

QCoro::Task<void> LinkPageView::reload(CancelToken cancel) {
    // Whatever this load brings lands in the shared page, which this view shows.
    if (QPointer<LinkPageService> service = m_service)
        co_await service->load(std::move(cancel));
}

// Draws nothing itself: the service changes the shared value, and that signal leads to present().
void LinkPageView::apply(const LinkPage& page) {
    if (m_service)
        m_service->apply(page);
}

void LinkPageView::edit(const PerformerLink& link) {
    openEditor(EditTarget{link});
}

void LinkPageView::addLink() {
    openEditor(EditTarget{});
}

// `edit` chooses between the editor and show/hide. Rows without a record, and links that do not
// offer editing, ignore both. The record belongs to the model, but the calls below copy it before
// a reload can replace it.
void LinkPageView::rowAction(int row, bool edit) {
    const PerformerLink* link = m_model ? m_model->record(row) : nullptr;
    if (!link || !LinkRowDelegate::offersEditing(*link))
        return;
    if (edit)
        this->edit(*link);
    else
        toggle(*link);
}

// The actions hold copies of the link, so they still work on the one the menu was opened for if
// the list changes while the menu is up.
QMenu* LinkPageView::contextMenuFor(const PerformerLink& link, QWidget* parent) {
    auto* menu = new Menu(parent ? parent : this);
    // A link of a kind this client does not know is only offered for deletion.
    if (LinkRowDelegate::offersEditing(link)) {
        menu->addAction(QStringLiteral("Edit\u2026"), this, [this, link] { edit(link); });
        menu->addAction(link.enabled ? QStringLiteral("Hide") : QStringLiteral("Show"), this,
                        [this, link] { toggle(link); });
        menu->addSeparator();
    }
    QAction* remove =
        menu->addAction(QStringLiteral("Delete"), this, [this, link] { deleteLink(link); });
    remove->setObjectName(QStringLiteral("destructive"));
    Menu::setDestructive(remove);
    return menu;
}

// Watches the list's viewport for left double clicks, which open the editor for the row under the
// pointer. Returning true keeps the event from the list; other buttons and events pass through.
bool LinkPageView::eventFilter(QObject* watched, QEvent* event) {
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return QWidget::eventFilter(watched, event);
        // The event was sent to the viewport, so its position is already in the coordinates that
        // indexAt() and visualRect() use.
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_list->indexAt(at);
        // A double click below the last row is consumed without effect.
        if (!index.isValid())
            return true;
        const QRect row = m_list->visualRect(index);
        // The release that follows still reaches the control as a click of its own.
        if (LinkRowDelegate::eyeRect(row).contains(at) ||
            LinkRowDelegate::editRect(row).contains(at))
            return true;
        rowAction(index.row(), true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LinkPageView::showContextMenu(const QPoint& at) {
    // Off the rows the index is invalid and its row is -1; without a record no menu opens.
    const QModelIndex index = m_list->indexAt(at);
    const PerformerLink* link = m_model->record(index.row());
    if (!link)
        return;
    QMenu* menu = contextMenuFor(*link, this);
    // popup() returns at once, so the menu has to delete itself on closing. Otherwise each one
    // would stay until the view is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_list->viewport()->mapToGlobal(at));
}

QCoro::Task<void> LinkPageView::toggle(PerformerLink link) {
    // The request and its reload belong to the shared page, not to this view.
    if (QPointer<LinkPageService> service = m_service)
        co_await service->toggle(std::move(link));
}

QCoro::Task<void> LinkPageView::deleteLink(PerformerLink link) {
    if (QPointer<LinkPageService> service = m_service)
        co_await service->remove(std::move(link));
}

// Translates row numbers into ids for moveIds(). Source rows outside the list are skipped, and a
// destination outside it means the end: with a, b, c, source 0 and destination 3, the order
// becomes b, c, a. The model must exist, so a page has to have been shown before.
QCoro::Task<void> LinkPageView::move(QList<int> sources, int destination) {
    QList<QString> ids;
    for (const PerformerLink& link : m_model->items())
        ids.append(link.id);
    QList<QString> moved;
    for (int row : sources) {
        if (row >= 0 && row < ids.size())
            moved.append(ids[row]);
    }
    const std::optional<QString> before = destination >= 0 && destination < ids.size()
                                              ? std::optional<QString>(ids[destination])
                                              : std::nullopt;
    co_await moveIds(std::move(moved), before);
}

// Ids in `moving` that are no longer listed are ignored, and a `before` that is gone counts as the
// end. With a, b, c, moving c and an unlisted z before b, the sources are 2 and the destination 1,
// which gives a, c, b.
QList<QString> LinkPageView::movedIds(const QList<QString>& ids, const QList<QString>& moving,
                                      const std::optional<QString>& before) {
    QList<int> sources;
    for (int i = 0; i < ids.size(); ++i) {
        if (moving.contains(ids[i]))
            sources.append(i);
    }
    const qsizetype at = before ? ids.indexOf(*before) : -1;
    return movedRows(ids, sources, at < 0 ? int(ids.size()) : int(at));
}

// Parameters are taken by value, since the coroutine can outlast its caller's variables. The
// service gets the complete order of ids, not just the ones that moved.
QCoro::Task<void> LinkPageView::moveIds(QList<QString> moving, std::optional<QString> before) {
    // The order is worked out from the links as shown now, whatever rows they
    // stood at when the drag began.
    QList<QString> ids;
    for (const PerformerLink& link : m_model->items())
        ids.append(link.id);
    const QList<QString> order = movedIds(ids, moving, before);
    if (QPointer<LinkPageService> service = m_service)
        co_await service->reorder(order);
}

std::optional<QUrl> LinkPageView::publicPageURL() const {
    if (!m_context.auth || !m_context.auth->performer())
        return std::nullopt;
    // The slash has to be there before the code is appended, or the code would run into the host
    // or the last part of the path.
    QString root = settings::webBaseURL().toString();
    if (!root.endsWith(u'/'))
        root += u'/';
    const QUrl site(root);
    // Strict mode rejects malformed input instead of repairing it. With the site at "/", the code
    // "dj" gives "/dj" and passes; an empty code leaves the site's own path, "a/b" adds a slash
    // and "dj?x" a query, and each of these returns nothing.
    const QUrl url(root + m_context.auth->performer()->code, QUrl::StrictMode);
    // Only an address on the public site itself is handed to the browser.
    if (!url.isValid() || url.scheme() != site.scheme() || url.host() != site.host() ||
        url.port() != site.port() || url.path() == site.path() || url.hasQuery() ||
        url.hasFragment() || url.path().mid(site.path().size()).contains(u'/') ||
        !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

// Only one sheet can be open; a call while one is up is ignored, whatever its target.
void LinkPageView::openEditor(const EditTarget& target) {
    if (m_sheet)
        return;
    m_editing = target;
    // Counts as not pro while no page has loaded.
    const bool pro = page().value() && page().value()->premium.active;
    auto* sheet = new QDialog(window());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setFixedSize(LinkEditor::kWidth, LinkEditor::kHeight);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The editor calls this to close its sheet. The pointer is guarded because the call may come
    // when the sheet has already been deleted.
    auto* editor = new LinkEditor(
        m_context.api(), m_context.network, target.link, pro,
        [sheet = QPointer<QDialog>(sheet)] {
            if (sheet)
                sheet->accept();
        },
        sheet);
    sheet->setWindowTitle(editor->navigationTitle());
    auto* heading =
        new StyledLabel(editor->navigationTitle(), TextStyle::headline, Theme::Ink::primary, sheet);
    heading->setAlignment(Qt::AlignCenter);
    heading->setContentsMargins(0, 14, 0, 4);
    layout->addWidget(heading);
    layout->addWidget(editor, 1);
    // QDialog emits finished for accepting and rejecting alike, so one handler covers every way of
    // closing it.
    connect(sheet, &QDialog::finished, this, &LinkPageView::sheetClosed);
    m_sheet = sheet;
    m_editor = editor;
    // open() returns without waiting for the sheet, so the result is handled in sheetClosed().
    sheet->open();
}

// The pointers are cleared by hand because a dialog that deletes itself on closing does so later,
// from the event loop. Until then m_sheet would still be set and openEditor() would refuse a new
// sheet.
void LinkPageView::sheetClosed() {
    m_editing.reset();
    m_sheet = nullptr;
    m_editor = nullptr;
    // However the sheet closed, the list shows what the editor saved.
    if (m_service)
        m_service->sheetClosed();
}

// Connected only when there is an auth model, so it is used unchecked. The performer's name,
// picture and code need just the toolbar and preview redrawn, but the bio shown in the form is
// part of the page, so a new one needs a reload.
void LinkPageView::performerChanged() {
    const auto& performer = m_context.auth->performer();
    const std::optional<QString> bio = performer ? performer->bio : std::nullopt;
    syncToolbar();
    syncPreview();
    if (bio == m_seenBio)
        return;
    // Stored before the load starts, so a second signal with the same bio does not start another.
    // A missing bio and an empty one count as different.
    m_seenBio = bio;
    loadIfAlive(m_service);
}

} // namespace vundel
