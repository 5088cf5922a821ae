#include "screens/linkpage/SocialsSection.h"

#include "api/APIClient.h"
#include "screens/linkpage/LinkPageTables.h"
#include "screens/linkpage/LinkText.h"
#include "ui/ErrorText.h"
#include "ui/FormSection.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcSocials, "vundel.screens.socials")

namespace vundel {

namespace {
QStringList distinct(const QList<QString>& keys) {
    QStringList out;
    for (const QString& k : keys) {
        if (!out.contains(k))
            out << k;
    }
    return out;
}
} // namespace

SocialsSection::SocialsSection(APIClient* api, const LinkPage& page, Saved saved, QWidget* parent)
    : QWidget(parent), m_api(api), m_page(page), m_saved(std::move(saved)),
      m_section(new FormSection(
          FormSection::Style::compact, QStringLiteral("Social icons"),
          QStringLiteral("A row of icons under your name. Leave a box empty to hide it."), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
    m_fieldsHost = new QWidget(m_section);
    m_form = new QFormLayout(m_fieldsHost);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_section->addRow(m_fieldsHost);
    m_error = new ErrorText(m_section);
    m_section->addRow(m_error);
    m_action.showErrorsIn(m_error);
    m_autosave.setSingleShot(true);
    m_autosave.setInterval(kAutosaveMs);
    connect(&m_autosave, &QTimer::timeout, this, &SocialsSection::startAutosave);
    rebuildFields();
}

SocialsSection::~SocialsSection() = default;

void SocialsSection::setPage(const LinkPage& page) {
    const bool sameNetworks = page.networks == m_page.networks;
    m_page = page;
    if (sameNetworks)
        return;
    rebuildFields();
    // A network that left the page takes its text out of the list: that is a
    // change like an edit, and the autosave starts again for it.
    if (!m_sent || !m_autosaveFor)
        return;
    const QList<Social> list = socials();
    if (list == *m_autosaveFor)
        return;
    m_autosaveFor = list;
    m_action.callOff();
    m_autosave.start();
}

void SocialsSection::rebuildFields() {
    // A repeated key gets one field, at its first place.
    const QStringList order = distinct(m_page.networks);
    if (order == m_order)
        return;
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    m_fields.clear();
    m_order = order;
    for (const QString& network : m_order) {
        auto* field = new QLineEdit(m_fieldsHost);
        field->setAccessibleName(LinkPageTables::networkLabel(network));
        field->setPlaceholderText(LinkPageTables::networkPlaceholder(network));
        field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        field->setText(m_values.value(network));
        connect(field, &QLineEdit::textEdited, this,
                [this, network](const QString& text) { edited(network, text); });
        // A key the table lacks is shown as the service sent it: as text, never markup.
        auto* label = new QLabel(LinkPageTables::networkLabel(network), m_fieldsHost);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(field);
        m_form->addRow(label, field);
        m_fields.insert(network, field);
    }
    m_fieldsHost->setVisible(!m_order.isEmpty());
}

QList<Social> SocialsSection::socials() const {
    QList<Social> list;
    for (const QString& network : m_order) {
        const QString url = LinkText::trimmedBlanks(m_values.value(network));
        if (!url.isEmpty())
            list.append(Social{network, url});
    }
    return list;
}

bool SocialsSection::hasError() const {
    return m_error->hasError();
}

QString SocialsSection::errorMessage() const {
    return m_error->message();
}

void SocialsSection::fill() {
    if (m_sent)
        return;
    m_values.clear();
    for (const QString& network : m_order) {
        QString url;
        for (const Social& social : m_page.socials) {
            if (social.network == network) {
                url = social.url;
                break;
            }
        }
        m_values.insert(network, url);
        if (QLineEdit* field = m_fields.value(network))
            field->setText(url);
    }
    m_sent = socials();
    m_autosaveFor = m_sent;
}

void SocialsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fill();
    m_autosave.start();
}

void SocialsSection::hideEvent(QHideEvent* event) {
    // Leaving the page drops the change and calls off the save in flight; a
    // minimised window hides the section too but leaves it open, and both run on.
    if (isHidden() || !window() || window()->isHidden()) {
        m_autosave.stop();
        m_action.callOff();
    }
    QWidget::hideEvent(event);
}

void SocialsSection::edited(const QString& network, const QString& text) {
    m_values.insert(network, text);
    const QList<Social> list = socials();
    if (m_autosaveFor && list == *m_autosaveFor)
        return;
    m_autosaveFor = list;
    m_action.callOff();
    m_autosave.start();
}

void SocialsSection::startAutosave() {
    autosave();
}

QCoro::Task<void> SocialsSection::autosave() {
    const QList<Social> list = socials();
    if (m_sent && (!m_sentKnown || list != *m_sent))
        co_await send(list);
}

QCoro::Task<void> SocialsSection::send(QList<Social> list) {
    m_sent = list;
    m_sentKnown = true;
    ScreenAction::Run run = m_action.restart(m_api);
    if (!run)
        co_return;
    LinkPageUpdate update;
    update.socials = list;
    const std::optional<LinkPage> page =
        co_await run.attempt(m_api->updateLinkPage(update, run.token()));
    // Gone, signed out, or a newer save took over.
    if (!run)
        co_return;
    if (page) {
        if (m_saved)
            m_saved(*page);
    } else if (isCancellation(run.error())) {
        // Called off: it may have landed or not, so the next save sends its
        // list even when that equals this one.
        m_sentKnown = false;
    } else {
        qCWarning(lcSocials) << "saving the social icons failed";
    }
}

} // namespace vundel
