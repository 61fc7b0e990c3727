#include "masterdata/base_data/list_fingerprint.h"

#include <QCryptographicHash>
#include <QStringList>

#include "platform/db/row_set.h"

namespace masterdata::base_data {

QString rows_fingerprint(db::connection& c, const QString& sql, const db::binds& values) {
    const db::row_set rows = c.query(sql, values);
    QStringList lines;
    for (int i = 0; i < rows.record_count(); ++i) {
        QStringList cells;
        for (int k = 0; k < rows.columns().size(); ++k) cells << rows.value_at(i, k).toString().trimmed();
        lines << cells.join(QChar(0x1f));
    }
    lines.sort();
    return QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString changed_meanwhile_refusal() {
    return QStringLiteral(
        "اين ليست پس از باز شدن اين فرم توسط کاربر ديگري تغيير کرده است\r\rبا ذخيره، تغييرات او از بين ميرود\r\rآيا "
        "شما مطمئن هستيد ..... ادامه");
}

}  // namespace masterdata::base_data
