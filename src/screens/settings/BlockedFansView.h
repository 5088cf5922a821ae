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
class SettingsService;
class StyledLabel;

class BlockedFansView : public QWidget {
    Q_OBJECT

public:
    explicit BlockedFansView(const AppContext& context, QWidget* parent = nullptr);

    /// The list every view of it shares.
    const Loadable<QList<Block>>& blocks() const;
    LoadView* loadView() const { return m_loadView; }
    ErrorText* errorText() const { return m_error; }
    RowListView* list() const { return m_list; }
    StyledLabel* emptyLabel() const { return m_empty; }

    QCoro::Task<void> load(CancelToken cancel = {});
    /// Lifts the block in a task of the settings service; returns at once.
    void unblock(const QString& accountId);

signals:
    void blocksChanged();

private:
    void showBlocks();

    AppContext m_context;
    QPointer<SettingsService> m_service;
    ErrorText* m_error;
    LoadView* m_loadView;
    RowListView* m_list;
    StyledLabel* m_empty;
    ReloadingTask* m_reload;
    ScreenLife m_life{this};
};

} // namespace vundel
