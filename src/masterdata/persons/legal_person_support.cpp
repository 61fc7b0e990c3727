/*
 * Moves phone numbers between text files, the table file_person_tel and two export formats.
 * read_numbers turns tel.txt into number_row values, the form both exports take.
 * export_numbers_xml goes by the number alone, while export_for_fax_program goes by number and
 * place and also asks the table how often a number occurs. delete_number_everywhere works on the
 * table alone and judges by the rights passed in. Failures to open or write a file are thrown as a
 * refusal carrying the text to show.
 */
#include "masterdata/persons/legal_person_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>

#include "library/help_store.h"
#include "library/jalali_calendar.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/io/xml_rowset.h"

namespace masterdata::persons {

namespace {
QString S(const char* s) {
    return QString::fromUtf8(s);
}
}  // namespace

bool legal_person_support::tools_visible() const {
    return QFileInfo(QDir(program_folder_).filePath(QStringLiteral("korvand.txt"))).isFile();
}

std::vector<number_row> legal_person_support::read_numbers() {
    QFile f(QDir(program_folder_).filePath(QStringLiteral("tel.txt")));
    if (!f.open(QIODevice::ReadOnly))
        throw refusal(S(" فايل tel.txt مورد نظر در مسير App.Path وجود ندارد "));
    // The file comes from Windows programs: the Arabic single-byte code page, CR LF line ends, and
    // a tab between a number and its place.
    QStringList lines = from_arabic_code_page(f.readAll()).split(QLatin1Char('\n'));
    // A text ending in a line feed gives one empty last piece, dropped here, so an empty file
    // yields no rows. Blank lines further up stay as rows with an empty number.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    std::vector<number_row> out;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The first tab parts the line and later tabs stay in the place; without a tab the whole
        // line is the number. The carriage return is cut first, or it would end up in the last
        // field.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        out.push_back(tab < 0 ? number_row{line, QString()} : number_row{line.left(tab), line.mid(tab + 1)});
    }
    return out;
}

QString legal_person_support::export_numbers_xml(const std::vector<number_row>& rows, const QString& export_folder) {
    QStringList seen;
    std::vector<QVector<QVariant>> data;
    for (const number_row& r : rows) {
        // Rows that differ only in place or in blanks around the number are one number here, and
        // the first of them sets its position.
        const QString n = r.number.trimmed();
        if (seen.contains(n)) continue;
        seen << n;
        data.push_back({QStringLiteral(""), QStringLiteral(""), n});
    }
    const db::row_set set({QStringLiteral("subject"), QStringLiteral("person_name"), QStringLiteral("fax")},
                          std::move(data));
    // A date of 1402/05/07 becomes 14020507. The time is this computer's, so at 9:05 the name is
    // fax_file14020507_9_5.xml, and a second export in the same minute replaces the first.
    const QString date = server_now_jalali(c()).left(10).remove(QLatin1Char('/'));
    // "fax_file", the date as eight digits, "_", the hour, "_", the minute (no leading zeros).
    const QTime now = QTime::currentTime();
    const QString name = QStringLiteral("fax_file") + date + QLatin1Char('_') + QString::number(now.hour()) +
                         QLatin1Char('_') + QString::number(now.minute()) + QStringLiteral(".xml");
    const QString path = QDir(export_folder).filePath(name);
    if (QFile::exists(path)) QFile::remove(path);
    QString error;
    // The three columns are texts of 200 characters, whatever the values written.
    std::vector<io::xml_column> columns;
    for (const QString& column : set.columns()) columns.push_back({column, io::xml_type::text, 200, 0});
    if (!io::write_xml_rowset(path, set, columns, &error)) throw refusal(S(" اشکالي در انتخاب محل کپي وجود دارد "));
    return S(" فايل ") + path.toUpper() + S(" ذخيره شد ");
}

std::vector<number_row> legal_person_support::export_for_fax_program(const std::vector<number_row>& rows) {
    std::vector<number_row> out;
    QSet<QString> seen;
    for (const number_row& r : rows) {
        const number_row t{r.number.trimmed(), r.place.trimmed()};
        // The separator keeps pairs apart that would otherwise run together: 12 with 3 and 1 with
        // 23 would both give 123.
        const QString key = t.number + QChar(0x1f) + t.place;
        if (seen.contains(key)) continue;
        seen.insert(key);
        const int shared = c().scalar(db::named(c(),
                                                u"SELECT COUNT(*) FROM {file_person_tel} WHERE {company} = ? AND "
                                                "{tel} = ?"),
                                      {ctx_.company, t.number})
                               .toInt();
        // A number with one phone row in the company is kept, and so is one with none.
        if (shared < 2) out.push_back(t);
    }
    // For the outside fax program, a Windows program: the Arabic single-byte code page and CR LF.
    QByteArray bytes;
    for (const number_row& r : out) bytes += to_arabic_code_page(r.place + QLatin1Char(',') + r.number) + "\r\n";
    // QSaveFile puts the new content in place at commit, so an earlier input_fax.txt survives a
    // failed write.
    QSaveFile f(QDir(program_folder_).filePath(QStringLiteral("input_fax.txt")));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw refusal(S(" اشکالي در انتخاب محل کپي وجود دارد "));
    return out;
}

QString legal_person_support::delete_question(const QString& number) {
    return S(" شماره ") + number.trimmed() + S(" از تلفنهاي كليه اشخاص حذف ميگردد ..... ادامه");
}

int legal_person_support::delete_number_everywhere(const QString& number, const QSet<QString>& rights) {
    if (!rights.contains(file_delete_right)) throw refusal(S(" امکان دسترسي نداريد "));
    const QString n = number.trimmed();
    // Without this a blank number would match phone rows whose tel is empty and delete them.
    if (n.isEmpty()) return 0;
    db::transaction tx(c());
    const int deleted = c().exec_count(
        db::named(c(), u"DELETE FROM {file_person_tel} WHERE {company} = ? AND {tel} = ?"), {ctx_.company, n});
    tx.commit();
    return deleted;
}

}  // namespace masterdata::persons
