/*
 * Builds each text from QRandomGenerator::system() and keeps no record of what it gave out, so
 * uniqueness rests on chance alone.
 */
#include "RandomText.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace vundel::standin {

// The argument counts random bytes, not characters: 32 bytes become 43 characters.
QString RandomText::token(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    for (auto& b : raw)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(
        raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString RandomText::id(const QString& prefix) {
    static const QLatin1String hex("0123456789abcdef");
    QString text = prefix + QLatin1Char('_');
    for (int i = 0; i < 12; ++i)
        text += hex[QRandomGenerator::system()->bounded(16)];
    return text;
}

QString RandomText::digits(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + QRandomGenerator::system()->bounded(10));
    return text;
}

// Leaves out I, O, 0 and 1. The 32 characters left give 32^6, about 1.07 billion codes.
QString RandomText::businessCode() {
    static const QLatin1String alphabet("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString text;
    for (int i = 0; i < 6; ++i)
        text += alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))];
    return text;
}

} // namespace vundel::standin
