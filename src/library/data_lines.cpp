/*
 * Cuts text into numbered lines of words and hands them out with checks. Refusals of a line go
 * through fail, so the thrown message carries its source, number and trimmed text.
 */
#include "library/data_lines.h"

#include <QFile>
#include <stdexcept>

void data_line::fail(const char* what) const {
    throw std::runtime_error(
        QStringLiteral("%1:%2: %3: %4").arg(source).arg(number).arg(QString::fromLatin1(what), text).toStdString());
}

int data_line::whole(qsizetype i) const {
    bool ok = false;
    // An index past the end leaves ok false, so a missing word is refused like a non-numeric one.
    // The index must not be negative.
    const int v = i < words.size() ? words[i].toInt(&ok) : 0;
    if (!ok) fail("not a whole number");
    return v;
}

void data_line::expect_words(qsizetype n) const {
    if (words.size() != n) fail("wrong number of words");
}

std::vector<data_line> data_file_lines(const QString& text, const QString& source) {
    std::vector<data_line> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Numbered before blank and # lines are skipped, so the number matches the file.
        data_line l{source, int(i + 1), lines[i].trimmed(), {}};
        if (l.text.isEmpty() || l.text.startsWith(QLatin1Char('#'))) continue;
        QString word;
        bool quoted = false, in_word = false;
        for (const QChar ch : l.text) {
            if (ch == QLatin1Char('"')) {
                quoted = !quoted;
                // A quote alone begins a word, so a "" b gives three words, the middle one empty.
                in_word = true;
            } else if (ch.isSpace() && !quoted) {
                if (in_word) l.words << word;
                word.clear();
                in_word = false;
            } else {
                word += ch;
                in_word = true;
            }
        }
        // Trimming removed any closing blank, so the last word is added here.
        if (in_word) l.words << word;
        if (quoted) l.fail("a quote left open");
        out.push_back(std::move(l));
    }
    return out;
}

QString resource_text(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no data file " + path.toStdString());
    return QString::fromUtf8(f.readAll());
}
