#pragma once

// "My Links": the performer's public link page — its links, bio, social icons
// and look — beside a preview of the page as fans see it. Every change goes to
// the service at once; the screen keeps no unsaved state.

#include "api/Loadable.h"
#include "model/LinkPageRecords.h"
#include "screens/common/AppContext.h"
#include "screens/linkpage/LinkEditor.h"
#include "ui/UrlOpener.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QListView;
class QMenu;
class QScrollArea;
class QToolButton;

namespace vundel {

class ErrorText;
class FormSection;

class LinkListModel;
class LinkPagePreview;
class LinkPageService;
class LinkRowDelegate;
class LoadView;
class LookSection;
class PictureCache;
class ReloadingTask;
class SocialsSection;
class StyledLabel;

class LinkPageView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxLinks = 50;
    static constexpr int kPreviewWidth = 360;

    /// What the editor sheet is open for: a link, or a new one.
    struct EditTarget {
        std::optional<PerformerLink> link;
        QString identity() const { return link ? link->id : QStringLiteral("new"); }
    };

    explicit LinkPageView(const AppContext& context, UrlOpener openUrl = desktopUrlOpener(),
                          QWidget* parent = nullptr);
    ~LinkPageView() override;

    static QString title() { return QStringLiteral("My Links"); }
    /// The page every view of it shares.
    const Loadable<LinkPage>& page() const;
    const std::optional<EditTarget>& editing() const { return m_editing; }
    bool hasError() const;
    QString errorMessage() const;

    QCoro::Task<void> load();
    void apply(const LinkPage& page);
    void edit(const PerformerLink& link);
    void addLink();
    QCoro::Task<void> toggle(PerformerLink link);
    QCoro::Task<void> deleteLink(PerformerLink link);
    /// Ids at `sources` go before the id at `destination` of the list as shown.
    QCoro::Task<void> move(QList<int> sources, int destination);
    /// The links `moving` go before the link `before` (at the end without one).
    QCoro::Task<void> moveIds(QList<QString> moving, std::optional<QString> before);
    /// The order `moveIds` sends, worked out from the ids as listed.
    static QList<QString> movedIds(const QList<QString>& ids, const QList<QString>& moving,
                                   const std::optional<QString>& before);
    std::optional<QUrl> publicPageURL() const;
    /// The secondary-click menu of a row; the caller owns it.
    QMenu* contextMenuFor(const PerformerLink& link, QWidget* parent = nullptr);

    // Parts, for tests.
    QToolButton* viewPageButton() const { return m_viewPage; }
    QToolButton* addLinkButton() const { return m_addLink; }
    LoadView* loadView() const { return m_loadView; }
    QListView* linkList() const { return m_list; }
    LinkListModel* linkModel() const { return m_model; }
    LinkRowDelegate* rowDelegate() const { return m_delegate; }
    StyledLabel* proNotice() const { return m_notice; }
    StyledLabel* emptyHint() const { return m_emptyHint; }
    FormSection* linksSection() const { return m_linksSection; }
    StyledLabel* bioText() const { return m_bio; }
    SocialsSection* socialsSection() const { return m_socials; }
    LookSection* lookSection() const { return m_look; }
    LinkPagePreview* preview() const { return m_preview; }
    QWidget* previewColumn() const { return m_previewColumn; }
    QDialog* sheet() const { return m_sheet; }
    LinkEditor* editor() const { return m_editor; }

signals:
    void pageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<void> loadIfAlive(QPointer<LinkPageService> service);
    QCoro::Task<void> reload(CancelToken cancel);
    void buildContent();
    void present();
    void syncToolbar();
    void syncPreview();
    void openEditor(const EditTarget& target);
    void sheetClosed();
    void rowAction(int row, bool edit);
    void showContextMenu(const QPoint& at);
    void performerChanged();

    AppContext m_context;
    UrlOpener m_openUrl;
    QPointer<LinkPageService> m_service;
    std::optional<EditTarget> m_editing;
    std::optional<QString> m_seenBio;
    PictureCache* m_pictures;

    QToolButton* m_viewPage;
    QToolButton* m_addLink;
    LoadView* m_loadView;
    QScrollArea* m_formScroll;
    QWidget* m_content = nullptr;
    FormSection* m_noticeSection = nullptr;
    StyledLabel* m_notice = nullptr;
    FormSection* m_linksSection = nullptr;
    StyledLabel* m_emptyHint = nullptr;
    QListView* m_list = nullptr;
    LinkListModel* m_model = nullptr;
    LinkRowDelegate* m_delegate = nullptr;
    ErrorText* m_error = nullptr;
    StyledLabel* m_bio = nullptr;
    SocialsSection* m_socials = nullptr;
    LookSection* m_look = nullptr;
    QWidget* m_previewColumn;
    LinkPagePreview* m_preview;
    QPointer<QDialog> m_sheet;
    QPointer<LinkEditor> m_editor;
    ReloadingTask* m_reloading = nullptr;
};

} // namespace vundel
