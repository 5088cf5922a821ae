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
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcLinkPage, "vundel.screens.linkpage")

namespace vundel {

namespace {
const QString kCacheKey = QStringLiteral("link-page");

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
    QSize sizeHint() const override {
        int height = 0;
        if (model()) {
            for (int row = 0; row < model()->rowCount(); ++row)
                height += sizeHintForRow(row);
        }
        return {QListView::sizeHint().width(), height + 2 * frameWidth()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};
} // namespace

LinkPageView::LinkPageView(const AppContext& context, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent), m_context(context), m_openUrl(std::move(openUrl)), m_life(this),
      m_page(context.cache ? cachedLoadable<LinkPage>(*context.cache, kCacheKey)
                           : Loadable<LinkPage>::loading()),
      m_pictures(new PictureCache(context.network, this)) {
    setObjectName(QStringLiteral("linkPage"));
    setAccessibleName(title());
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
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::rows(3)), nullptr, formHost);
    formLayout->addWidget(m_loadView);
    formLayout->addStretch(1);
    m_formScroll->setWidget(formHost);
    row->addWidget(m_formScroll, 1);
    connect(m_loadView, &LoadView::retryRequested, this, [this] { load(); });

    m_previewColumn = new QWidget(this);
    auto* previewRow = new QHBoxLayout(m_previewColumn);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->setSpacing(0);
    previewRow->addWidget(new Divider(Qt::Vertical, 0, m_previewColumn));
    auto* previewScroll = new QScrollArea(m_previewColumn);
    previewScroll->setWidgetResizable(true);
    previewScroll->setFrameShape(QFrame::NoFrame);
    previewScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    previewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column is 360 wide beside its scroll bar, which would otherwise take its width
    // out of the card's.
    previewScroll->setFixedWidth(kPreviewWidth +
                                 previewScroll->verticalScrollBar()->sizeHint().width());
    auto* previewHost = new QWidget(previewScroll);
    auto* previewLayout = new QVBoxLayout(previewHost);
    previewLayout->setContentsMargins(20, 20, 20, 20);
    m_preview = new LinkPagePreview(m_pictures, previewHost);
    previewLayout->addWidget(m_preview);
    previewLayout->addStretch(1);
    previewScroll->setWidget(previewHost);
    previewRow->addWidget(previewScroll);
    row->addWidget(m_previewColumn);

    if (context.auth)
        connect(context.auth, &AuthModel::performerChanged, this, &LinkPageView::performerChanged);
    m_reloading = new ReloadingTask(this, context.connectivity,
                                    [this](CancelToken cancel) { return reload(cancel); });
    present();
}

LinkPageView::~LinkPageView() {
    if (m_sheet)
        m_sheet->deleteLater();
}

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
            [this](const QList<int>& sources, int destination) { move(sources, destination); });
    connect(m_delegate, &LinkRowDelegate::eyeClicked, this,
            [this](int row) { rowAction(row, false); });
    connect(m_delegate, &LinkRowDelegate::editClicked, this,
            [this](int row) { rowAction(row, true); });
    connect(m_list, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { rowAction(index.row(), true); });
    connect(m_list, &QListView::customContextMenuRequested, this, &LinkPageView::showContextMenu);
    connect(m_pictures, &PictureCache::pictureArrived, m_list->viewport(),
            qOverload<>(&QWidget::update));

    auto* bioSection =
        new FormSection(FormSection::Style::compact, QStringLiteral("Bio"), {}, m_content);
    m_bio = new StyledLabel({}, TextStyle::body, Theme::Ink::primary, bioSection);
    m_bio->setWordWrap(true);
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
    connect(editBio, &QPushButton::clicked, this, [this] {
        if (m_context.router)
            m_context.router->push(Router::Destination::settings(Router::SettingsPage::account));
    });

    const LinkPage& page = *m_page.value();
    m_socials = new SocialsSection(
        m_context.api(), page,
        [self = QPointer<LinkPageView>(this)](const LinkPage& saved) {
            if (self)
                self->apply(saved);
        },
        m_content);
    column->addWidget(m_socials);
    m_look = new LookSection(
        m_context.api(), m_pictures, page,
        [self = QPointer<LinkPageView>(this)] { return loadIfAlive(self); }, m_content);
    column->addWidget(m_look);
    m_loadView->setContent(m_content);
}

void LinkPageView::present() {
    if (const LinkPage* page = m_page.value()) {
        if (!m_content)
            buildContent();
        m_noticeSection->setVisible(page->premium.freeForEveryone);
        m_emptyHint->setVisible(page->links.isEmpty());
        m_model->setLinks(page->links);
        m_list->setVisible(!page->links.isEmpty());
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
        m_look->setVisible(page->premium.active);
    }
    m_loadView->setLoad(m_page);
    syncToolbar();
    syncPreview();
    emit pageChanged();
}

void LinkPageView::syncToolbar() {
    m_viewPage->setVisible(publicPageURL().has_value());
    const LinkPage* page = m_page.value();
    m_addLink->setEnabled(!page || page->links.size() < kMaxLinks);
}

void LinkPageView::syncPreview() {
    const LinkPage* page = m_page.value();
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

QCoro::Task<void> LinkPageView::loadIfAlive(QPointer<LinkPageView> view) {
    if (view)
        co_await view->load();
}

QCoro::Task<void> LinkPageView::load() {
    co_await reload(CancelToken());
}

QCoro::Task<void> LinkPageView::reload(CancelToken cancel) {
    const auto guard = m_life.guard();
    APIClient* api = m_context.api();
    if (!api)
        co_return;
    Loadable<LinkPage> result = co_await refreshLoadable<LinkPage>(
        m_page, kCacheKey, api->fetchLinkPage(cancel), m_context.cache, QPointer<APIClient>(api));
    if (!guard)
        co_return;
    m_page = std::move(result);
    present();
}

void LinkPageView::apply(const LinkPage& page) {
    m_page = Loadable<LinkPage>::loaded(page);
    if (m_context.cache)
        m_context.cache->write(kCacheKey, page);
    present();
}

void LinkPageView::edit(const PerformerLink& link) {
    openEditor(EditTarget{link});
}

void LinkPageView::addLink() {
    openEditor(EditTarget{});
}

void LinkPageView::rowAction(int row, bool edit) {
    const PerformerLink* link = m_model ? m_model->link(row) : nullptr;
    if (!link || !LinkRowDelegate::offersEditing(*link))
        return;
    if (edit)
        this->edit(*link);
    else
        toggle(*link);
}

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

void LinkPageView::showContextMenu(const QPoint& at) {
    const QModelIndex index = m_list->indexAt(at);
    const PerformerLink* link = m_model->link(index.row());
    if (!link)
        return;
    QMenu* menu = contextMenuFor(*link, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_list->viewport()->mapToGlobal(at));
}

QCoro::Task<void> LinkPageView::toggle(PerformerLink link) {
    const auto guard = m_life.guard();
    m_error->clear();
    LinkInput input;
    input.kind = link.kind == LinkKind::embed ? LinkKind::embed : LinkKind::link;
    input.title = link.title;
    input.url = link.url;
    input.enabled = !link.enabled;
    input.spotlight = link.spotlight;
    input.startsAt = link.startsAt;
    input.endsAt = link.endsAt;
    APIClient* api = m_context.api();
    std::exception_ptr failure;
    try {
        co_await api->updateLink(link.id, input);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        qCWarning(lcLinkPage) << "showing or hiding a link failed";
        m_error->setError(failure);
        co_return;
    }
    co_await load();
}

QCoro::Task<void> LinkPageView::deleteLink(PerformerLink link) {
    const auto guard = m_life.guard();
    m_error->clear();
    APIClient* api = m_context.api();
    std::exception_ptr failure;
    try {
        co_await api->deleteLink(link.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        qCWarning(lcLinkPage) << "deleting a link failed";
        m_error->setError(failure);
        co_return;
    }
    co_await load();
}

QList<QString> LinkPageView::movedIds(const QList<QString>& ids, const QList<int>& sources,
                                      int destination) {
    QList<QString> moved;
    QList<QString> rest;
    for (int i = 0; i < ids.size(); ++i)
        (sources.contains(i) ? moved : rest).append(ids[i]);
    // Before the id that stood at the destination, or at the end.
    qsizetype at = rest.size();
    if (destination >= 0 && destination < ids.size()) {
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

QCoro::Task<void> LinkPageView::move(QList<int> sources, int destination) {
    const auto guard = m_life.guard();
    QList<QString> ids;
    for (const PerformerLink& link : m_model->links())
        ids.append(link.id);
    const QList<QString> order = movedIds(ids, sources, destination);
    m_error->clear();
    APIClient* api = m_context.api();
    std::optional<LinkPage> page;
    std::exception_ptr failure;
    try {
        page = co_await api->reorderLinks(order);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        qCWarning(lcLinkPage) << "reordering the links failed";
        m_error->setError(failure);
        co_return;
    }
    apply(*page);
}

std::optional<QUrl> LinkPageView::publicPageURL() const {
    if (!m_context.auth || !m_context.auth->performer())
        return std::nullopt;
    QString root = settings::webBaseURL().toString();
    if (!root.endsWith(u'/'))
        root += u'/';
    const QUrl site(root);
    const QUrl url(root + m_context.auth->performer()->code, QUrl::StrictMode);
    // Only an address on the public site itself is handed to the browser.
    if (!url.isValid() || url.scheme() != site.scheme() || url.host() != site.host() ||
        url.port() != site.port() || url.path() == site.path() || url.hasQuery() ||
        url.hasFragment() || url.path().mid(site.path().size()).contains(u'/') ||
        !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

void LinkPageView::openEditor(const EditTarget& target) {
    if (m_sheet)
        return;
    m_editing = target;
    const bool pro = m_page.value() && m_page.value()->premium.active;
    auto* sheet = new QDialog(window());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setFixedSize(LinkEditor::kWidth, LinkEditor::kHeight);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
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
    connect(sheet, &QDialog::finished, this, &LinkPageView::sheetClosed);
    m_sheet = sheet;
    m_editor = editor;
    sheet->open();
}

void LinkPageView::sheetClosed() {
    m_editing.reset();
    m_sheet = nullptr;
    m_editor = nullptr;
    // However the sheet closed, the list shows what the editor saved.
    loadIfAlive(this);
}

void LinkPageView::performerChanged() {
    const auto& performer = m_context.auth->performer();
    const std::optional<QString> bio = performer ? performer->bio : std::nullopt;
    syncToolbar();
    syncPreview();
    if (bio == m_seenBio)
        return;
    m_seenBio = bio;
    loadIfAlive(this);
}

} // namespace vundel
