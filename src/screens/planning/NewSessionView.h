#pragma once

// The Go Live / Schedule sheet: plan a session and go live at once or schedule it.

#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "screens/planning/PosterChoice.h"
#include "ui/ScreenLife.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFileDialog;
class QLineEdit;
class QPushButton;

namespace vundel {

class ErrorText;
class SpringAnimation;
class GlassCircle;
class HeroButtonLabel;
class PosterGallery;
class PosterTile;
class Spinner;
class StyledLabel;
class SymbolView;

/// Every opening starts from the starting values: go live now, no venue
/// (until the load finds the newest session's venue), a start one hour
/// ahead. The creation runs to its end even when the sheet closes, and then
/// closes only its own sheet.
class NewSessionView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 540;
    static constexpr int kHeightNow = 640;
    static constexpr int kHeightLater = 760;
    static constexpr int kTitleLimit = 120;
    static constexpr int kGiftDigits = 7;

    explicit NewSessionView(const AppContext& context, QWidget* parent = nullptr);
    ~NewSessionView() override;

    /// The view in a window-modal sheet that follows the mode's height and
    /// refuses the window's own close while a creation runs; deleted when
    /// closed.
    static QDialog* present(const AppContext& context, QWidget* parent);

    /// Today's weekday and " Night", computed at every call.
    static QString defaultTitle();
    /// The gift field read as a signed 64-bit decimal, or nothing.
    static std::optional<qint64> smallestGift(const QString& text);
    std::optional<qint64> smallestGift() const;
    /// What the gift field keeps of a text: digits only (other decimal
    /// digits as ASCII), at most seven.
    static QString filteredGift(const QString& text);
    /// The title to send: trimmed, or the default when one character or less.
    static QString titleToSend(const QString& title);

    bool isLater() const { return m_later; }
    void setLater(bool later);
    bool isBusy() const { return m_busy; }
    std::optional<QString> venueId() const;
    void setVenueId(const std::optional<QString>& id);
    const QList<Venue>& venues() const { return m_venues; }
    const std::optional<PosterChoice>& poster() const { return m_poster; }
    void setPoster(const std::optional<PosterChoice>& poster);
    const QList<PastPoster>& posters() const { return m_posters; }
    QDateTime startAt() const;
    bool tellFans() const;
    QSize sheetSize() const { return QSize(kWidth, m_later ? kHeightLater : kHeightNow); }
    bool loadFinished() const { return m_loaded; }

    void venueCreated(const Venue& venue);
    void galleryPick(const QString& url);
    /// The main button's action; nothing while busy.
    void create();
    /// The body the main button would send now.
    NewSession newSession() const;

    QDialog* openNewVenue();
    PosterGallery* openGallery();
    QFileDialog* openImporter();

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* giftField() const { return m_gift; }
    StyledLabel* giftNote() const { return m_giftNote; }
    QComboBox* venuePicker() const { return m_venue; }
    QPushButton* addVenueButton() const { return m_addVenue; }
    PosterTile* posterTile() const { return m_tile; }
    QPushButton* earlierPosterButton() const { return m_earlier; }
    QPushButton* removePosterButton() const { return m_remove; }
    QDateTimeEdit* startField() const { return m_start; }
    QCheckBox* tellFansSwitch() const { return m_tellFans; }
    StyledLabel* scheduleNote() const { return m_scheduleNote; }
    StyledLabel* header() const { return m_header; }
    HeroButtonLabel* mainButton() const { return m_main; }
    QPushButton* modeButton() const { return m_mode; }
    GlassCircle* closeButton() const { return m_close; }
    ErrorText* errorText() const { return m_error; }
    QWidget* scheduleSection() const { return m_schedule; }

signals:
    void closeRequested();
    void sheetSizeChanged(QSize size);
    void busyChanged(bool busy);
    void loaded();
    /// A creation ended: with the new session's id, or empty when it failed.
    void createFinished(const QString& sessionId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Plan {
        QString title;
        std::optional<QString> venueId;
        std::optional<PosterChoice> poster;
        bool later = false;
        bool tellFans = true;
        QDateTime startAt;
        std::optional<qint64> minTip;
    };

    QCoro::Task<void> load();
    static QCoro::Task<void> run(QPointer<NewSessionView> self, AppContext context, Plan plan);
    void applyDefaults();
    void fillVenues();
    void setBusy(bool busy);
    void setError(std::exception_ptr error);
    void sync();

    AppContext m_context;
    QList<Venue> m_venues;
    std::optional<QString> m_venueId;
    std::optional<PosterChoice> m_poster;
    QList<PastPoster> m_posters;
    bool m_later = false;
    bool m_busy = false;
    bool m_loaded = false;
    bool m_loadStarted = false;
    bool m_filling = false;
    QDateTime m_startAt;

    GlassCircle* m_close;
    StyledLabel* m_header;
    QLineEdit* m_title;
    QComboBox* m_venue;
    QPushButton* m_addVenue;
    QLineEdit* m_gift;
    StyledLabel* m_giftNote;
    PosterTile* m_tile;
    QWidget* m_posterButtons;
    QPushButton* m_earlier;
    QPushButton* m_remove;
    QWidget* m_schedule;
    QDateTimeEdit* m_start;
    SymbolView* m_tellSymbol;
    QCheckBox* m_tellFans;
    StyledLabel* m_scheduleNote;
    ErrorText* m_error;
    HeroButtonLabel* m_main;
    Spinner* m_spinner;
    QPushButton* m_mode;
    QPointer<PosterGallery> m_gallery;
    ScreenLife m_life{this};
};

/// The sheet's window: the window's own close is refused while busy.
class NewSessionSheet : public QDialog {
    Q_OBJECT

public:
    NewSessionSheet(const AppContext& context, QWidget* parent);
    NewSessionView* view() const { return m_view; }
    SpringAnimation* heightAnimation() const { return m_height; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    NewSessionView* m_view;
    SpringAnimation* m_height = nullptr;
    bool m_dismissing = false;
};

} // namespace vundel
