#pragma once

#include "appstate/Router.h"
#include "screens/common/AppContext.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

class QDialog;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QLabel;

namespace vundel {

class GiftBanner;
class Sidebar;

/// The signed-in window: the sidebar, the screen of the section with the pages
/// pushed on it, the gift banner over everything and the new-session sheet.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(const AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    Sidebar* sidebar() const { return m_sidebar; }
    GiftBanner* giftBanner() const { return m_banner; }
    /// The screen on top of the detail stack.
    QWidget* currentScreen() const;
    /// The title the bar above a pushed page shows.
    QString pageTitle() const;
    /// The section's root followed by the pushed pages.
    QList<QWidget*> stack() const { return m_stack; }
    QDialog* newSessionSheet() const { return m_sheet; }
    /// Pops the top page, as the back button does.
    void goBack();

    static QWidget* screenFor(const AppContext& context, const Router::Section& section);
    static QWidget* pageFor(const AppContext& context, const Router::Destination& destination);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildStack();
    void syncPath();
    void showTop();
    void syncNotice();
    void syncSheet();
    void followLiveSession();
    void sectionChanged();

    AppContext m_context;
    QSplitter* m_split;
    Sidebar* m_sidebar;
    QWidget* m_detail;
    QToolButton* m_back;
    QLabel* m_pageTitle;
    QMetaObject::Connection m_titleLink;
    QWidget* m_navBar;
    QStackedWidget* m_pages;
    QList<QWidget*> m_stack;
    QList<Router::Destination> m_shownPath;
    GiftBanner* m_banner;
    QPointer<QDialog> m_sheet;
};

} // namespace vundel
