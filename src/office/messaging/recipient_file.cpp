/*
 * Writes a screen's recipients to an XML list file and reads such a file back. Both directions
 * take the address field's name from the caller, so a file saved with `tel` is refused when it is
 * loaded as `email`. Failures leave as std::runtime_error.
 */
#include "office/messaging/recipient_file.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <stdexcept>

#include "platform/db/row_set.h"
#include "platform/io/xml_rowset.h"

namespace office {

// For prefix "SMS_file", server text "1403/05/09 ..." and 9:05 the name is
// "SMS_file14030509_9_5.xml". Two saves within one minute share a name, so the later replaces the
// earlier.
QString recipient_file_name(const QString& prefix, const QString& server_now, const QTime& now) {
    return prefix + server_now.left(10).remove(QLatin1Char('/')) + QLatin1Char('_') + QString::number(now.hour()) +
           QLatin1Char('_') + QString::number(now.minute()) + QStringLiteral(".xml");
}

QString save_recipient_file(const QString& folder, const QString& prefix, const QString& address_field,
                            const QString& server_now, const std::vector<listed_recipient>& rows) {
    const QString path = QDir(folder).filePath(recipient_file_name(prefix, server_now, QTime::currentTime()));
    std::vector<QVector<QVariant>> data;
    // A blank subject is stored as a null value, while a blank name or address stays an empty
    // text.
    for (const listed_recipient& r : rows)
        data.push_back({r.subject.trimmed().isEmpty() ? QVariant() : QVariant(r.subject.trimmed()), r.person_name.trimmed(),
                        r.address.trimmed()});
    const db::row_set set({QStringLiteral("subject"), QStringLiteral("person_name"), address_field}, std::move(data));
    const std::vector<io::xml_column> columns{{QStringLiteral("subject"), io::xml_type::text, 200, 0},
                                              {QStringLiteral("person_name"), io::xml_type::text, 200, 0},
                                              {address_field, io::xml_type::text, 200, 0}};
    // An old file that cannot be removed stops the save before anything is written.
    if (QFile::exists(path) && !QFile::remove(path)) throw std::runtime_error("list file cannot be replaced");
    QString error;
    if (!io::write_xml_rowset(path, set, columns, &error)) throw std::runtime_error(error.toStdString());
    return path;
}

std::vector<listed_recipient> load_recipient_file(const QString& path, const QString& address_field) {
    QString error;
    std::optional<db::row_set> set = io::read_xml_rowset(path, &error);
    // The name and address columns are required, in any letter case; `subject` is optional and
    // reads as empty when absent.
    if (!set || !set->columns().contains(QStringLiteral("person_name"), Qt::CaseInsensitive) ||
        !set->columns().contains(address_field, Qt::CaseInsensitive))
        throw std::runtime_error("not a recipient list file");
    std::vector<listed_recipient> out;
    const bool has_subject = set->columns().contains(QStringLiteral("subject"), Qt::CaseInsensitive);
    for (int i = 0; i < set->record_count(); ++i)
        out.push_back({has_subject ? set->value_at(i, QStringLiteral("subject")).toString() : QString(),
                       set->value_at(i, QStringLiteral("person_name")).toString(), set->value_at(i, address_field).toString()});
    // The stable sort keeps rows with equal names in their file order.
    std::stable_sort(out.begin(), out.end(),
                     [](const listed_recipient& a, const listed_recipient& b) { return a.person_name < b.person_name; });
    return out;
}

}  // namespace office
