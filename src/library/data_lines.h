#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The lines of the compiled-in data files that describe screens and books: one entry a line,
// its words parted by blanks except inside double quotes (a quoted word may be empty or hold
// blanks); blank lines and lines starting with # are passed over.
struct data_line {
    QString source;  // the file, for messages
    int number = 0;  // 1-based
    QString text;
    QStringList words;

    // Throws std::runtime_error "source:number: what: text".
    [[noreturn]] void fail(const char* what) const;
    // The word at `i` as a whole number; refused when it is none.
    int whole(qsizetype i) const;
    // Refused unless the line holds `n` words.
    void expect_words(qsizetype n) const;
};

// The lines of `text` that hold words; a quote left open is refused.
std::vector<data_line> data_file_lines(const QString& text, const QString& source);
// The UTF-8 text of a compiled-in file; std::runtime_error when there is none.
QString resource_text(const QString& path);
