/*
 * Converts between field names and wire names, parses JSON into a document value, and holds the
 * shared coder objects. The field tables in the header call the name conversions, which are not
 * exact inverses: "avatarURLPath" becomes "avatar_url_path", which comes back as "avatarUrlPath".
 */
#include "model/JsonCoder.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace vundel {

QString toSnakeCase(QStringView name) {
    QString out;
    out.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (i > 0 && c.isUpper()) {
            // In "avatarURLPath" the "U" follows a small letter and the "P" precedes one, so both
            // get a "_"; "R" and "L" do neither.
            const bool afterUpper = name[i - 1].isUpper();
            const bool beforeLower = i + 1 < name.size() && name[i + 1].isLower();
            // A run of capitals is one word; its last letter starts the next
            // word when a lower-case letter follows.
            if (!afterUpper || beforeLower)
                out.append(u'_');
        }
        out.append(c.toLower());
    }
    return out;
}

QString fromSnakeCase(QStringView name) {
    qsizetype first = 0;
    while (first < name.size() && name[first] == u'_')
        ++first;
    if (first == name.size())
        return name.toString();
    qsizetype last = name.size() - 1;
    while (last > first && name[last] == u'_')
        --last;
    // Outer underscores are not word breaks and are put back at the end: "_created_at_" becomes
    // "_createdAt_".
    const QStringView core = name.mid(first, last - first + 1);

    const auto pieces = core.split(u'_', Qt::SkipEmptyParts);
    // A single word is returned untouched, capitals included; lower-casing it would spoil a name
    // already in field form.
    if (pieces.size() <= 1)
        return name.toString();

    QString out;
    out.reserve(name.size());
    out.append(name.left(first));
    out.append(pieces.front().toString().toLower());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i];
        out.append(piece.left(1).toString().toUpper());
        out.append(piece.mid(1).toString().toLower());
    }
    out.append(name.mid(last + 1));
    return out;
}

namespace json {

QJsonValue parseJson(const QByteArray& bytes) {
    qsizetype i = 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t'))
        ++i;
    QJsonParseError error;
    if (i < bytes.size() && (bytes[i] == '{' || bytes[i] == '[')) {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            throw DecodingError(QStringLiteral("Not JSON: ") + error.errorString());
        if (doc.isObject())
            return doc.object();
        return doc.array();
    }
    // The document reader takes only objects and arrays at the top level.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + bytes + "]", &error);
    // Wrapping turns 5 into [5], from which the one element is taken. The size check refuses empty
    // input, which becomes [], and "1,2", which becomes two elements.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        throw DecodingError(QStringLiteral("Not JSON"));
    return doc.array().at(0);
}

} // namespace json

const APIDecoder& apiDecoder() {
    static const APIDecoder decoder;
    return decoder;
}

const APIEncoder& apiEncoder() {
    static const APIEncoder encoder;
    return encoder;
}

} // namespace vundel
