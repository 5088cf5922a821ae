/*
 * Shows a warning symbol beside a wrapping, selectable message and hides itself when the message
 * is empty. Both setError() overloads end in setMessage(), the one place that changes the text,
 * the visibility and the signal, so they cannot drift apart.
 */
#include "ui/ErrorText.h"

#include "api/APIError.h"
#include "api/Loadable.h"
#include "ui/ImageTools.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"

#include <QBoxLayout>

namespace vundel {

ErrorText::ErrorText(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_symbol = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), TextStyle::callout);
    m_label = new StyledLabel(QString(), TextStyle::callout, Theme::Ink::red);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    row->addWidget(m_label, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_symbol->setInk(Theme::Ink::red);
    // Needed here because setMessage() ignores a text equal to the current one, so an initial
    // empty message would not hide the widget.
    setVisible(false);
}

void ErrorText::setError(const APIError& error) {
    setMessage(error.message());
}

void ErrorText::setError(const std::exception_ptr& error) {
    // Rethrowing a null exception pointer is undefined, so this check must come first.
    if (!error) {
        setMessage(QString());
        return;
    }
    // Picture and file errors carry texts meant for the user.
    try {
        // An exception pointer does not reveal its type; throwing it again lets the handlers sort
        // it.
        std::rethrow_exception(error);
    } catch (const ImageTools::ImageError& e) {
        setMessage(e.message());
    } catch (const ImageTools::FileWriteError& e) {
        setMessage(e.message());
    } catch (...) {
        setMessage(errorMessage(error));
    }
}

void ErrorText::setMessage(const QString& message) {
    if (m_message == message)
        return;
    m_message = message;
    m_label->setText(m_message);
    setVisible(!m_message.isEmpty());
    emit messageChanged(m_message);
}

} // namespace vundel
