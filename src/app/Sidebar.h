#pragma once

#include "appstate/Router.h"
#include "screens/common/AppContext.h"

#include <QList>
#include <QWidget>

#include <optional>

class QListView;
class QStandardItemModel;

namespace vundel {

class ProfileFooter;
class PulseAnimation;

/// The places of the app; its selection is the router's section.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    explicit Sidebar(const AppContext& context, QWidget* parent = nullptr);

    struct Row {
        QString title;
        QString symbol;
        std::optional<Router::Section> tag; // nothing: a group header
        QString caption;
    };
    /// What the list shows now, in order.
    QList<Row> rows() const;
    /// Picks the row of `section` as a click would.
    void choose(const Router::Section& section);
    QListView* list() const { return m_list; }
    ProfileFooter* footer() const { return m_footer; }

private:
    void rebuild();
    void repaintLiveSymbol();
    void syncSelection();
    void onSelectionChanged();

    AppContext m_context;
    QListView* m_list;
    QStandardItemModel* m_model;
    ProfileFooter* m_footer;
    PulseAnimation* m_pulse;
    QList<Row> m_rows;
    bool m_syncing = false;
};

} // namespace vundel
