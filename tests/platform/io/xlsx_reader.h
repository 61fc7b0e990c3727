/*
 * Gives tests a way to look into a workbook without the program's own reader: an external unzip
 * process prints one archive member, and regular expressions pick strings and cells out of that
 * XML. Shared strings are loaded first, because a text cell holds an index into them, and the
 * finished cell list is then searched by reference. The patterns expect plain markup such as
 * unprefixed tags and `r` as a cell's first attribute; they are no general XML parser.
 */
#pragma once

// Reads back what the spreadsheet writer wrote, by unzipping the workbook's parts.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace test_xlsx {

inline QString part(const QString& xlsx, const QString& name) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
    // The result is not looked at: if unzip is not installed or the member is not in the archive,
    // the text comes back empty and callers see no cells instead of an error.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QStringList shared_strings(const QString& xlsx) {
    QStringList out;
    const QString sst = part(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    static const QRegularExpression si(QStringLiteral("<si>(.*?)</si>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression t(QStringLiteral("<t[^>]*>(.*?)</t>"),
                                      QRegularExpression::DotMatchesEverythingOption);
    for (auto it = si.globalMatch(sst); it.hasNext();) {
        const QString item = it.next().captured(1);
        QString text;
        // One item may hold several formatted runs, each with its own <t>; they are joined so that
        // one <si> stays one list entry and the indexes in the cells still fit.
        for (auto jt = t.globalMatch(item); jt.hasNext();) text += jt.next().captured(1);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // The ampersand has to come last: "&amp;lt;" must end as the text "&lt;", and undoing it
        // first would turn it into "<".
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out << text;
    }
    return out;
}

struct cell {
    QString ref;    // "B3"
    QString type;   // "s" shared string, "" number, "str" formula result...
    QString value;  // shared strings resolved
    bool formula = false;
    int style = 0;
};

inline QList<cell> cells(const QString& xlsx, const QString& sheet = QStringLiteral("xl/worksheets/sheet1.xml")) {
    const QStringList sst = shared_strings(xlsx);
    const QString xml = part(xlsx, sheet);
    QList<cell> out;
    static const QRegularExpression c(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(/>|>(.*?)</c>)"),
                                      QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression type_rx(QStringLiteral("t=\"([a-z]+)\""));
    static const QRegularExpression style_rx(QStringLiteral("s=\"([0-9]+)\""));
    static const QRegularExpression v(QStringLiteral("<v>(.*?)</v>"));
    for (auto it = c.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        cell x;
        x.ref = m.captured(1);
        const QString attrs = m.captured(2);
        const auto tm = type_rx.match(attrs);
        if (tm.hasMatch()) x.type = tm.captured(1);
        const auto sm = style_rx.match(attrs);
        if (sm.hasMatch()) x.style = sm.captured(1).toInt();
        const QString body = m.captured(4);
        x.formula = body.contains(QStringLiteral("<f"));
        const auto vm = v.match(body);
        if (vm.hasMatch()) x.value = vm.captured(1);
        // For a shared string the value read so far is an index, as "0" for the first text; an
        // index outside the list gives an empty string.
        if (x.type == QLatin1String("s")) x.value = sst.value(x.value.toInt());
        out << x;
    }
    return out;
}

inline QString value(const QList<cell>& cs, const QString& ref) {
    for (const cell& c : cs)
        if (c.ref == ref) return c.value;
    return QString();
}

}  // namespace test_xlsx
