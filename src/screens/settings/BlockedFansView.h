#pragma once

// The fans the performer blocked, and lifting a block.

#include "api/Loadable.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace vundel {

class ErrorText;
class LoadView;
class ReloadingTask;
class RowListView;
class StyledLabel;

class BlockedFansView : public QWidget {
    Q_OBJECT

public:
    explicit BlockedFansView(const AppContext& context, QWidget* parent = nullptr);

    const Loadable<QList<Block>>& blocks() const { return m_blocks; }
    LoadView* loadView() const { return m_loadView; }
    ErrorText* errorText() const { return m_error; }
    RowListView* list() const { return m_list; }
    StyledLabel* emptyLabel() const { return m_empty; }

    QCoro::Task<void> load(CancelToken cancel = {});
    /// Lifts the block in a task of its own; returns at once.
    void unblock(const QString& accountId);

signals:
    void blocksChanged();

private:
    static QCoro::Task<void> runUnblock(QPointer<BlockedFansView> self, QPointer<APIClient> api,
                                        QString accountId);
    void setBlocks(Loadable<QList<Block>> blocks);

    AppContext m_context;
    Loadable<QList<Block>> m_blocks;
    ErrorText* m_error;
    LoadView* m_loadView;
    RowListView* m_list;
    StyledLabel* m_empty;
    ReloadingTask* m_reload;
    ScreenLife m_life{this};
};

} // namespace vundel
