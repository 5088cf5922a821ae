#pragma once

#include "screens/common/AppContext.h"

#include <QMainWindow>

class QMenu;

namespace vundel {

class AppCommands;
class FloatingWindow;
class RootView;

/// The application's main window: its menu bar and, inside, a new root view
/// over the shared objects. The application keeps running when it closes;
/// it deletes itself then, and the next one starts from the current values.
class AppWindow : public QMainWindow {
    Q_OBJECT
public:
    /// `commands` (owned by the application, may be null) fill the menus;
    /// `floating` is the floating panel's controller, when there is one.
    AppWindow(const AppContext& context, AppCommands* commands, FloatingWindow* floating = nullptr,
              QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }
    QMenu* fileMenu() const { return m_file; }
    QMenu* goMenu() const { return m_go; }
    QMenu* helpMenu() const { return m_help; }

private:
    void buildMenus(AppCommands* commands);

    RootView* m_root;
    QMenu* m_file = nullptr;
    QMenu* m_go = nullptr;
    QMenu* m_help = nullptr;
};

/// Shows `window` restored, raised and focused, whether it was hidden, behind others or
/// minimised.
void bringWindowForward(QWidget* window);

} // namespace vundel
